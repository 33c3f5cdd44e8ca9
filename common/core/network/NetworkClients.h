#pragma once

#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/http/HttpClient.h"

#include <memory>

namespace tanvex::common::network {

// Registry qualifiers of the four clients (the unqualified one has none). The network registry
// module defines them: "no_analytics_client" plain and "no_analytics_mtls_client" through the
// mutual-TLS provider, both without the per-call metric; the unqualified (plain) and "mtls"
// clients each with a MetricInterceptor of their own.
inline constexpr const char* kNoAnalyticsClient = "no_analytics_client";
inline constexpr const char* kNoAnalyticsMtlsClient = "no_analytics_mtls_client";
inline constexpr const char* kMtlsClient = "mtls";

inline constexpr qint64 kHttpTimeoutMs = 7000;

// The set-up every client of the system gets: request, connect and socket time-outs of 7000 ms,
// JSON negotiation for "application/json" and "text/plain", and the "InternetReachedReporter".
// No traffic log.
void setup(HttpClientConfig& config, std::weak_ptr<ConnectivityManager> connectivity);

} // namespace tanvex::common::network
