#pragma once

#include "common/core/coroutines/Task.h"

#include <QStringList>

namespace tanvex::common::network {

// The configured API domain lists, in order of preference (the configuration store: the remote
// configuration's lists, else the stored settings "api_domains" and "api_domains_mtls").
class ApiDomainsSource {
public:
    virtual ~ApiDomainsSource() = default;
    [[nodiscard]] virtual coroutines::Task<QStringList> getApiDomains() = 0;
    [[nodiscard]] virtual coroutines::Task<QStringList> getApiDomainsMtls() = 0;
};

} // namespace tanvex::common::network
