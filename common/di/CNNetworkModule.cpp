#include "common/di/CNNetworkModule.h"

#include "common/core/app/App.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/di/Registry.h"
#include "common/core/network/NetworkClients.h"
#include "common/core/network/connectivity/Connectivity.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/connectivity/InternetProbe.h"
#include "common/core/network/domains/DomainsManagerImpl.h"
#include "common/core/network/ip/IpDataLoaderImpl.h"
#include "common/core/network/metrics/MetricInterceptor.h"
#include "common/core/network/mtls/MTLSHttpClientProvider.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/di/Adapters.h"
#include "common/di/ExtraTrust.h"
#include "common/di/keys/IpLookupKeys.h"

namespace tanvex::common::di {

namespace {

using network::HttpClient;

std::shared_ptr<HttpClient> plainClient(Registry& r)
{
    network::HttpClientConfig config;
    network::setup(config, r.get<network::ConnectivityManager>());
    trustAlso(config, extraCaCertificates());
    return std::make_shared<HttpClient>(std::move(config));
}

std::shared_ptr<HttpClient> mtlsClient(Registry& r)
{
    auto provider = r.get<network::MTLSHttpClientProvider>();
    std::weak_ptr<network::ConnectivityManager> connectivity = r.get<network::ConnectivityManager>();
    return provider->get([connectivity](network::HttpClientConfig& config) { network::setup(config, connectivity); });
}

} // namespace

const std::shared_ptr<const Module>& cnNetworkModule()
{
    static const auto module = Module::create([](Module& m) {
        // 1: the JSON reader/writer: no definition; the codecs carry the JSON settings.
        m.single<network::ConnectivityManager>([](Registry& r) {
            auto connectivity = r.get<network::Connectivity>();
            auto lifecycle = r.get<lifecycle::AppLifecycle>();
            auto probe = r.get<network::InternetProbe>();
            return std::make_shared<network::ConnectivityManager>(connectivity, foregroundOf(*lifecycle), probe,
                                                                  app::applicationScope());
        });
        m.single<network::IpDataLoaderImpl>([](Registry& r) {
             auto api = r.get<HttpClient>(named(network::kNoAnalyticsClient));
             auto store = r.get<settings::SettingsStore>();
             const network::IpServiceAddress address = ipServiceAddress(*r.get<settings::ObservableSettings>());
             return std::make_shared<network::IpDataLoaderImpl>(api, std::make_shared<SettingsIpCountryEntry>(*store),
                                                                address, app::applicationScope());
         }).bind<network::IpDataLoader>();
        m.factory<network::MetricInterceptor>([](Registry& r) {
            auto tracking = r.get<tracking::AnalyticsManager::Lazy>();
            auto identity = r.get<utils::AppIdentity>();
            return std::make_shared<network::MetricInterceptor>(tracking::eventSenderLazy(tracking), identity);
        });
        m.single<HttpClient>([](Registry& r) { return plainClient(r); },
                             {.qualifier = named(network::kNoAnalyticsClient)});
        m.single<HttpClient>([](Registry& r) { return mtlsClient(r); },
                             {.qualifier = named(network::kNoAnalyticsMtlsClient)});
        m.single<HttpClient>([](Registry& r) {
            auto metric = r.get<network::MetricInterceptor>();
            auto client = plainClient(r);
            client->addSendInterceptor(metric);
            return client;
        });
        m.single<HttpClient>(
            [](Registry& r) {
                auto metric = r.get<network::MetricInterceptor>();
                auto client = mtlsClient(r);
                client->addSendInterceptor(metric);
                return client;
            },
            {.qualifier = named(network::kMtlsClient)});
        m.single<network::DomainsManagerImpl>([](Registry& r) {
             auto configs = r.get<remote_config::ConfigStore>();
             auto identity = r.get<utils::AppIdentity>();
             auto clientMtls = r.get<HttpClient>(named(network::kMtlsClient));
             auto clientNoMetricMtls = r.get<HttpClient>(named(network::kNoAnalyticsMtlsClient));
             auto clientRegular = r.get<HttpClient>();
             auto clientNoMetricRegular = r.get<HttpClient>(named(network::kNoAnalyticsClient));
             return std::make_shared<network::DomainsManagerImpl>(configs, identity, clientMtls, clientNoMetricMtls,
                                                                  clientRegular, clientNoMetricRegular);
         }).bind<network::DomainsManager>();
    });
    return module;
}

} // namespace tanvex::common::di
