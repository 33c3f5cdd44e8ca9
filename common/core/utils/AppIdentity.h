#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/utils/ConfigScheme.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace tanvex::common::utils {

enum class Platform { Android, IOS, MacOS };

[[nodiscard]] constexpr bool isAndroid(Platform p)
{
    return p == Platform::Android;
}
[[nodiscard]] constexpr bool isApple(Platform p)
{
    return p == Platform::IOS || p == Platform::MacOS;
}
[[nodiscard]] constexpr bool isIOS(Platform p)
{
    return p == Platform::IOS;
}
[[nodiscard]] constexpr bool isMac(Platform p)
{
    return p == Platform::MacOS;
}
[[nodiscard]] constexpr bool isMobile(Platform p)
{
    return p == Platform::Android || p == Platform::IOS;
}

enum class Environment { Dev, Test, Stage, Prod };

// "dev", "test", "stage", "prod".
[[nodiscard]] QString envKey(Environment e);
[[nodiscard]] constexpr bool isDebugEnv(Environment e)
{
    return e == Environment::Dev || e == Environment::Test;
}
[[nodiscard]] constexpr bool isReleaseEnv(Environment e)
{
    return e == Environment::Stage || e == Environment::Prod;
}
// The environment whose key equals `name` ignoring case; Prod for none or anything unknown.
[[nodiscard]] Environment environmentOf(const std::optional<QString>& name);

// Everything that differs between the apps and platforms the core serves. Members without a
// body here are given by each identity; the others have the defaults below.
class AppIdentity {
public:
    virtual ~AppIdentity() = default;

    [[nodiscard]] virtual qint32 analyticsProjectId() const = 0;
    [[nodiscard]] virtual QString apiAppTitle() const { return appTitle(); }
    [[nodiscard]] virtual QString apiKey() const { return platformMetricKey().toLower(); }
    [[nodiscard]] virtual QString appName() const = 0;
    [[nodiscard]] virtual QString appTitle() const = 0;
    [[nodiscard]] virtual QString applicationVersion() const = 0;
    // Sent with every remote-configuration request; a setting of the app, never logged.
    [[nodiscard]] virtual QString configAuthorizationKey() const = 0;
    [[nodiscard]] virtual QString configName() const { return appTitle(); }
    [[nodiscard]] virtual ConfigScheme configScheme() const = 0;
    // Dev "dev", Test "test", Stage "test", Prod "prod".
    [[nodiscard]] virtual QString configVersion() const;
    [[nodiscard]] virtual QStringList deviceConfigKeys() const { return {}; }
    [[nodiscard]] virtual Environment environment() const { return Environment::Prod; }
    [[nodiscard]] virtual bool hasWhiteLogic() const { return true; }
    [[nodiscard]] virtual bool isTv() const { return false; }
    [[nodiscard]] virtual Platform platform() const = 0;
    [[nodiscard]] virtual QString platformApiKey() const { return platformMetricKey(); }
    // Android "Android", IOS "IOS", MacOS "MacOS".
    [[nodiscard]] virtual QString platformMetricKey() const;
    [[nodiscard]] virtual QString platformSupportKey() const { return platformMetricKey(); }
    [[nodiscard]] virtual QStringList supportExtraTags() const { return {}; }
    [[nodiscard]] virtual bool supportFormEnabled() const { return true; }
    [[nodiscard]] virtual QString versionSuffix() const = 0;
    [[nodiscard]] virtual std::chrono::milliseconds vpnErrorHold() const { return std::chrono::seconds(3); }
    // The built-in main-configuration JSON text, or none.
    [[nodiscard]] virtual coroutines::Task<std::optional<QString>> defaultMainConfig() const;
};

// The identity of UI previews.
class AppIdentityPreview final : public AppIdentity {
public:
    // The preview's configuration key; a preview never reaches the back end.
    static constexpr const char* kDefaultConfigAuthorizationKey = "zemcore";

    explicit AppIdentityPreview(QString configAuthorizationKey = QString::fromLatin1(kDefaultConfigAuthorizationKey));

    // The one preview identity.
    [[nodiscard]] static std::shared_ptr<const AppIdentityPreview> instance();

    [[nodiscard]] qint32 analyticsProjectId() const override { return 830; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    [[nodiscard]] QString configAuthorizationKey() const override { return m_configAuthorizationKey; }
    [[nodiscard]] ConfigScheme configScheme() const override
    {
        return LegacyConfigScheme{QStringLiteral("nilyhyk_8.8")};
    }
    [[nodiscard]] Platform platform() const override { return Platform::Android; }
    [[nodiscard]] QString platformMetricKey() const override { return QStringLiteral("android"); }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("txa"); }

private:
    QString m_configAuthorizationKey;
};

} // namespace tanvex::common::utils
