#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The shared library's platform module, loaded once although the app's root module and the
// shared library's aggregate module both include it. It includes cnApplePlatformModule, then
// declares, in order:
//   1. MTLSHttpClientProviderImpl, singleton, also bound as MTLSHttpClientProvider:
//      (MtlsChallengeHandler, the shell's answers to TLS challenges)
//   2. MainDatabase, singleton: drevo.db in the first Documents folder (a damaged file or one of
//      another schema kept aside and made anew); no such folder fails the lookup with the
//      ErrorException of the path
//   3. AesCbcCryptoProvider, singleton, also bound as CryptoProvider and TextCipher: OpenSSL's
//      AES-CBC for the server list and the text bundles
//   4. AppleAccelProtocolHandler, singleton created at start: (IOSAccelManager,
//      AccountRepository, ConfigStore, VPNLogger, VPNConnectionTracker::Lazy, ServersRepository,
//      TunnelProviderPreferences; the application scope)
//   5. DefaultAccelProtocolHandler, singleton created at start: (AccountRepository,
//      ConfigStore, VPNProfileManager, KeychainUtils, the app name of AppIdentity; the
//      application scope)
//   6. VPNConnectionManagerImpl::Providers, singleton: OpenVpn -> row 4, Default -> row 5
[[nodiscard]] const std::shared_ptr<const Module>& cnPlatformModule();

} // namespace tanvex::common::di
