#include "common/core/utils/AppIdentity.h"

namespace tanvex::common::utils {

QString envKey(Environment e)
{
    switch (e) {
    case Environment::Dev: return QStringLiteral("dev");
    case Environment::Test: return QStringLiteral("test");
    case Environment::Stage: return QStringLiteral("stage");
    case Environment::Prod: return QStringLiteral("prod");
    }
    return QStringLiteral("prod");
}

Environment environmentOf(const std::optional<QString>& name)
{
    if (name) {
        for (Environment e : {Environment::Dev, Environment::Test, Environment::Stage, Environment::Prod}) {
            if (envKey(e).compare(*name, Qt::CaseInsensitive) == 0) {
                return e;
            }
        }
    }
    return Environment::Prod;
}

QString AppIdentity::configVersion() const
{
    switch (environment()) {
    case Environment::Dev: return QStringLiteral("dev");
    case Environment::Test:
    case Environment::Stage: return QStringLiteral("test");
    case Environment::Prod: return QStringLiteral("prod");
    }
    return QStringLiteral("prod");
}

QString AppIdentity::platformMetricKey() const
{
    switch (platform()) {
    case Platform::Android: return QStringLiteral("Android");
    case Platform::IOS: return QStringLiteral("IOS");
    case Platform::MacOS: return QStringLiteral("MacOS");
    }
    return QStringLiteral("MacOS");
}

coroutines::Task<std::optional<QString>> AppIdentity::defaultMainConfig() const
{
    co_return std::nullopt;
}

AppIdentityPreview::AppIdentityPreview(QString configAuthorizationKey)
    : m_configAuthorizationKey(std::move(configAuthorizationKey))
{
}

std::shared_ptr<const AppIdentityPreview> AppIdentityPreview::instance()
{
    static const auto preview = std::make_shared<const AppIdentityPreview>();
    return preview;
}

QString toString(const ConfigScheme& scheme)
{
    if (const auto* legacy = std::get_if<LegacyConfigScheme>(&scheme)) {
        return QStringLiteral("Legacy(configKey=%1)").arg(legacy->configKey);
    }
    return QStringLiteral("Standard");
}

QString key(ConfigType type)
{
    switch (type) {
    case ConfigType::Main: return QStringLiteral("main");
    }
    return QStringLiteral("main");
}

QString toString(const ConfigCoordinates& c)
{
    return QStringLiteral("ConfigCoordinates(appName=%1, appVersion=%2)").arg(c.appName, c.appVersion);
}

ConfigCoordinates configCoordinates(const AppIdentity& identity, ConfigType type)
{
    const ConfigScheme scheme = identity.configScheme();
    if (const auto* legacy = std::get_if<LegacyConfigScheme>(&scheme)) {
        return {key(type), legacy->configKey};
    }
    return {identity.configName() + QLatin1Char('_') + key(type), identity.configVersion()};
}

} // namespace tanvex::common::utils
