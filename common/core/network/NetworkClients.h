#pragma once

#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/http/HttpClient.h"
#include "common/core/network/metrics/MetricInterceptor.h"
#include "common/core/network/mtls/MTLSHttpClientProvider.h"

#include <functional>
#include <memory>

namespace tanvex::common::network {

// Registry qualifiers of the four clients (the unqualified one has none).
inline constexpr const char* kNoAnalyticsClient = "no_analytics_client";
inline constexpr const char* kNoAnalyticsMtlsClient = "no_analytics_mtls_client";
inline constexpr const char* kMtlsClient = "mtls";

inline constexpr qint64 kHttpTimeoutMs = 7000;

// The set-up every client of the system gets: request, connect and socket time-outs of 7000 ms,
// JSON negotiation for "application/json" and "text/plain", and the "InternetReachedReporter".
// No traffic log.
void setup(HttpClientConfig& config, std::weak_ptr<ConnectivityManager> connectivity);

// The four clients. The unqualified client and "mtls" carry the per-call metric, each with its
// own MetricInterceptor.
struct NetworkClients {
    std::shared_ptr<HttpClient> noAnalyticsClient; // "no_analytics_client": plain, no metric
    std::shared_ptr<HttpClient> noAnalyticsMtlsClient; // "no_analytics_mtls_client": mutual TLS, no metric
    std::shared_ptr<HttpClient> client; // unqualified: plain, metric
    std::shared_ptr<HttpClient> mtls; // "mtls": mutual TLS, metric
};

[[nodiscard]] NetworkClients createNetworkClients(
    MTLSHttpClientProvider& provider, std::weak_ptr<ConnectivityManager> connectivity,
    const std::function<std::shared_ptr<MetricInterceptor>()>& newMetricInterceptor);

} // namespace tanvex::common::network
