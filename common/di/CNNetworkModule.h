#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The network layer. Declares, in order:
//   2. ConnectivityManager, singleton: (Connectivity, the foreground of AppLifecycle,
//      InternetProbe; the application scope)
//   3. IpDataLoaderImpl, singleton, also bound as IpDataLoader: (the client
//      "no_analytics_client", "ip_country" of SettingsStore, the address of the IP-lookup
//      settings; the application scope)
//   4. MetricInterceptor, factory: (AnalyticsManager::Lazy, AppIdentity)
//   5. HttpClient "no_analytics_client", singleton: plain, through network::setup
//   6. HttpClient "no_analytics_mtls_client", singleton: MTLSHttpClientProvider, then setup
//   7. HttpClient, singleton: plain, setup, a MetricInterceptor on its send stage
//   8. HttpClient "mtls", singleton: MTLSHttpClientProvider, setup, a MetricInterceptor
//   9. DomainsManagerImpl, singleton, also bound as DomainsManager: (ConfigStore, AppIdentity,
//      "mtls", "no_analytics_mtls_client", the unqualified client, "no_analytics_client")
// The JSON reader/writer has no definition: the JSON layer keeps no state. The two plain clients
// also trust the authorities of TANVEX_EXTRA_CA_FILE (development only).
[[nodiscard]] const std::shared_ptr<const Module>& cnNetworkModule();

} // namespace tanvex::common::di
