#include "common/core/network/NetworkClients.h"

namespace tanvex::common::network {

void setup(HttpClientConfig& config, std::weak_ptr<ConnectivityManager> connectivity)
{
    config.timeouts = {kHttpTimeoutMs, kHttpTimeoutMs, kHttpTimeoutMs};
    config.jsonContentTypes = {"application/json", "text/plain"};
    config.responseHooks.push_back(internetReachedReporter(std::move(connectivity)));
}

} // namespace tanvex::common::network
