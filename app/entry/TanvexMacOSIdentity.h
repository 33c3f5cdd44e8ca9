#pragma once

#include "common/core/cache/settings/SettingsKey.h"
#include "common/presentation/platform/MacOSAppIdentity.h"

#include <memory>

namespace tanvex::common::settings {
class ObservableSettings;
}

namespace tanvex::app::entry {

// The app's identity on the desktop: the per-app constants the shared core reads. The bundle's
// version and environment come from the base; the remote configuration's authorization key is a
// setting ("config_authorization_key"), read on every use and never logged. Its default is the
// built-in key, unless the build gives another (TANVEX_CONFIG_AUTHORIZATION_KEY).
class TanvexMacOSIdentity final : public common::presentation::MacOSAppIdentity {
public:
    // The built-in authorization key of the remote configuration.
    static constexpr const char* BuiltInConfigAuthorizationKey = "c41f9e27b08d6a35e19c7f02da84b6e3";

    // The key that holds the configuration's authorization value.
    [[nodiscard]] static const common::settings::SettingsKey<QString>& ConfigAuthorizationKey();
    // The setting's default for the build's value: that value, or the built-in key when it is empty.
    [[nodiscard]] static QString configAuthorizationKeyDefault(const QString& buildValue);

    // Reads the authorization key from `settings` (the program's own settings when none).
    explicit TanvexMacOSIdentity(std::shared_ptr<common::settings::ObservableSettings> settings = nullptr);
    ~TanvexMacOSIdentity() override;

    // The one identity of the process, over the program's settings.
    [[nodiscard]] static const std::shared_ptr<const TanvexMacOSIdentity>& instance();

    [[nodiscard]] qint32 analyticsProjectId() const override { return 830; }
    [[nodiscard]] QString apiAppTitle() const override { return QStringLiteral("default"); }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString configAuthorizationKey() const override;
    [[nodiscard]] common::utils::ConfigScheme configScheme() const override
    {
        return common::utils::StandardConfigScheme{};
    }
    [[nodiscard]] bool hasWhiteLogic() const override { return false; }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("zem"); }

    // "TanvexMacOSIdentity".
    [[nodiscard]] static QString toString() { return QStringLiteral("TanvexMacOSIdentity"); }

private:
    [[nodiscard]] common::settings::ObservableSettings& settings() const;

    mutable std::shared_ptr<common::settings::ObservableSettings> m_settings;
};

} // namespace tanvex::app::entry
