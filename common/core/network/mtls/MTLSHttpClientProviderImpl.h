#pragma once

#include "common/core/network/mtls/MTLSHttpClientProvider.h"
#include "common/core/network/mtls/MtlsChallengeHandler.h"

namespace tanvex::common::network {

// Qt has no per-challenge callback: each request of a client built here asks the challenge
// handler for the server-trust anchors and the client identity and turns the answers into the
// request's TLS configuration. When either is refused the request fails before anything is
// sent; there is never a fallback to the system trust store.
class MTLSHttpClientProviderImpl final : public MTLSHttpClientProvider {
public:
    explicit MTLSHttpClientProviderImpl(std::shared_ptr<MtlsChallengeHandler> native);

    [[nodiscard]] std::shared_ptr<HttpClient> get(const std::function<void(HttpClientConfig&)>& block) override;

private:
    std::shared_ptr<MtlsChallengeHandler> m_native;
};

} // namespace tanvex::common::network
