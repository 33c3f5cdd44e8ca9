#pragma once

#include "common/core/network/domains/ApiDomainsSource.h"
#include "common/core/network/domains/DomainsManager.h"
#include "common/core/utils/AppIdentity.h"

#include <memory>

namespace tanvex::common::network {

// Reads the domain lists afresh on every call, so a new configuration applies to the next one.
// No mutable state; concurrent calls do not affect one another.
class DomainsManagerImpl final : public DomainsManager {
public:
    // The identity's API app title is sent as "appTitle".
    DomainsManagerImpl(std::shared_ptr<ApiDomainsSource> configs, std::shared_ptr<const utils::AppIdentity> identity,
                       std::shared_ptr<HttpClient> clientMtls, std::shared_ptr<HttpClient> clientNoMetricMtls,
                       std::shared_ptr<HttpClient> clientRegular, std::shared_ptr<HttpClient> clientNoMetricRegular);

    [[nodiscard]] coroutines::Task<QList<DomainModel>> getDomains() override;

protected:
    coroutines::Task<void> executeAttempts(std::optional<QString> path, bool sendMetric, Attempt attempt) override;

private:
    [[nodiscard]] HttpClient& client(bool sendMetric, bool useMtls) const;

    std::shared_ptr<ApiDomainsSource> m_configs;
    std::shared_ptr<const utils::AppIdentity> m_identity;
    std::shared_ptr<HttpClient> m_clientMtls;
    std::shared_ptr<HttpClient> m_clientNoMetricMtls;
    std::shared_ptr<HttpClient> m_clientRegular;
    std::shared_ptr<HttpClient> m_clientNoMetricRegular;
};

// The address of one attempt: wildcards replaced, `path` split at "/" into percent-encoded
// segments appended with exactly one "/" between them and the address's own path, then
// "appTitle" after the address's query parameters. Throws ErrorException (InvalidArgument) for
// an address that is not an absolute URL.
[[nodiscard]] QString prepareDomainUrl(const QString& domainUrl, const std::optional<QString>& path,
                                       const QString& apiAppTitle);

} // namespace tanvex::common::network
