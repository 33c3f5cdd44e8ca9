#include "common/core/network/NetworkClients.h"

namespace tanvex::common::network {

void setup(HttpClientConfig& config, std::weak_ptr<ConnectivityManager> connectivity)
{
    config.timeouts = {kHttpTimeoutMs, kHttpTimeoutMs, kHttpTimeoutMs};
    config.jsonContentTypes = {"application/json", "text/plain"};
    config.responseHooks.push_back(internetReachedReporter(std::move(connectivity)));
}

NetworkClients createNetworkClients(MTLSHttpClientProvider& provider, std::weak_ptr<ConnectivityManager> connectivity,
                                    const std::function<std::shared_ptr<MetricInterceptor>()>& newMetricInterceptor)
{
    const auto plain = [&connectivity] {
        HttpClientConfig config;
        setup(config, connectivity);
        return std::make_shared<HttpClient>(std::move(config));
    };
    const auto common = [&connectivity](HttpClientConfig& config) { setup(config, connectivity); };
    NetworkClients clients;
    clients.noAnalyticsClient = plain();
    clients.noAnalyticsMtlsClient = provider.get(common);
    clients.client = plain();
    clients.client->addSendInterceptor(newMetricInterceptor());
    clients.mtls = provider.get(common);
    clients.mtls->addSendInterceptor(newMetricInterceptor());
    return clients;
}

} // namespace tanvex::common::network
