#pragma once

#include "common/core/network/http/HttpClient.h"

#include <functional>
#include <memory>

namespace tanvex::common::network {

// Builds the HTTP clients of the mutual-TLS API domains.
class MTLSHttpClientProvider {
public:
    virtual ~MTLSHttpClientProvider() = default;
    // A new client with its own connection pool; `block` adjusts its configuration after the
    // provider's TLS set-up (the common client set-up).
    [[nodiscard]] virtual std::shared_ptr<HttpClient> get(const std::function<void(HttpClientConfig&)>& block) = 0;
};

} // namespace tanvex::common::network
