#pragma once

// Shared by the remote configuration tests: an identity whose facts the test sets.
#include "common/core/utils/AppIdentity.h"

namespace tanvex::common::remote_config::testing {

class TestIdentity final : public utils::AppIdentity {
public:
    bool whiteLogic = false;
    QString version = QStringLiteral("2.3.0");
    std::optional<QString> defaultConfig;

    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return version; }
    QString configAuthorizationKey() const override { return QStringLiteral("0123456789abcdef0123456789abcdef"); }
    utils::ConfigScheme configScheme() const override { return utils::LegacyConfigScheme{QStringLiteral("cfg_1.0")}; }
    bool hasWhiteLogic() const override { return whiteLogic; }
    utils::Platform platform() const override { return utils::Platform::MacOS; }
    QString platformMetricKey() const override { return QStringLiteral("MacOS"); }
    QString versionSuffix() const override { return QString(); }
    coroutines::Task<std::optional<QString>> defaultMainConfig() const override { co_return defaultConfig; }
};

} // namespace tanvex::common::remote_config::testing
