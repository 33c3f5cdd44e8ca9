#pragma once

#include "common/core/network/domains/ApiDomainsSource.h"

namespace tanvex::common::network::testing {

class FakeApiDomainsSource final : public ApiDomainsSource {
public:
    FakeApiDomainsSource(QStringList mtls, QStringList plain) : mtls(std::move(mtls)), plain(std::move(plain)) {}
    [[nodiscard]] coroutines::Task<QStringList> getApiDomains() override { co_return plain; }
    [[nodiscard]] coroutines::Task<QStringList> getApiDomainsMtls() override { co_return mtls; }

    QStringList mtls;
    QStringList plain;
};

} // namespace tanvex::common::network::testing
