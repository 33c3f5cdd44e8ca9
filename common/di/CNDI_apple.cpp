#include "common/di/CNDI_apple.h"

#include "common/core/app/App.h"
#include "common/core/cache/database/MainDatabase.h"
#include "common/core/di/Registry.h"
#include "common/core/network/mtls/MTLSHttpClientProviderImpl.h"
#include "common/di/Adapters.h"
#include "common/di/CNApplePlatformModule.h"
#include "common/features/servers/repository/CryptoProvider.h"
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"
#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"
#include "common/features/vpn/handlers/DefaultAccelProtocolHandler.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnPlatformModule()
{
    static const auto module = Module::create([](Module& m) {
        m.includes(cnApplePlatformModule());
        m.single<network::MTLSHttpClientProviderImpl>([](Registry& r) {
             return std::make_shared<network::MTLSHttpClientProviderImpl>(r.get<network::MtlsChallengeHandler>());
         }).bind<network::MTLSHttpClientProvider>();
        m.single<database::MainDatabase>([] {
            Result<QString> path = database::MainDatabase::defaultPath();
            if (!path) {
                throw ErrorException(path.error());
            }
            return database::MainDatabase::create(*path, database::MainDatabase::DamagedFile::PutAside);
        });
        m.single<AesCbcCryptoProvider>([] { return std::make_shared<AesCbcCryptoProvider>(); })
            .bind<servers::CryptoProvider>()
            .bind<presentation::TextCipher>();
        m.single<vpn::AppleAccelProtocolHandler>(
            [](Registry& r) {
                return std::make_shared<vpn::AppleAccelProtocolHandler>(
                    r.get<accel::IOSAccelManager>(), r.get<vpn::AccountRepository>(), r.get<vpn::ConfigStore>(),
                    r.get<vpn::VPNLogger>(), r.get<vpn::VPNConnectionTracker::Lazy>(), r.get<vpn::ServersRepository>(),
                    r.get<platform::tunnel::TunnelProviderPreferences>(), app::applicationScope());
            },
            {.createdAtStart = true});
        m.single<vpn::DefaultAccelProtocolHandler>(
            [](Registry& r) {
                // The app's notice of IKEv2 that the helper cannot use here, when it has one.
                const auto notices = r.getAll<vpn::ProtocolNotice>();
                return std::make_shared<vpn::DefaultAccelProtocolHandler>(
                    r.get<vpn::AccountRepository>(), r.get<vpn::ConfigStore>(),
                    r.get<platform::vpnprofile::VPNProfileManager>(), r.get<accel::KeychainUtils>(),
                    r.get<utils::AppIdentity>()->appName(), app::applicationScope(), vpn::CredentialsSource{},
                    notices.empty() ? nullptr : notices.front());
            },
            {.createdAtStart = true});
        m.single<vpn::VPNConnectionManagerImpl::Providers>([](Registry& r) {
            return std::make_shared<vpn::VPNConnectionManagerImpl::Providers>(vpn::VPNConnectionManagerImpl::Providers{
                {servers::ServerTypeGroup::OpenVpn, r.get<vpn::AppleAccelProtocolHandler>()},
                {servers::ServerTypeGroup::Default, r.get<vpn::DefaultAccelProtocolHandler>()},
            });
        });
    });
    return module;
}

} // namespace tanvex::common::di
