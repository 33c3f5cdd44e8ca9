/*
 * Supplies the configuration's authorization key from the first non-empty source: the stored
 * setting, the build's value, then the built-in constant. The last two are settled once, as the
 * setting key's default, while the stored value is looked up on each call through a settings
 * object opened on demand.
 */
#include "app/entry/TanvexMacOSIdentity.h"

#include "common/core/cache/settings/ObservableSettings.h"

#include <mutex>

#ifndef TANVEX_CONFIG_AUTHORIZATION_KEY
// A build that defines this must include the quotes, because QStringLiteral accepts only a string
// literal.
#define TANVEX_CONFIG_AUTHORIZATION_KEY ""
#endif

namespace tanvex::app::entry {

const common::settings::SettingsKey<QString>& TanvexMacOSIdentity::ConfigAuthorizationKey()
{
    static const auto key = common::settings::settingsKey<QString>(QStringLiteral("config_authorization_key"),
                                                                   configAuthorizationKeyDefault(QStringLiteral(
                                                                       TANVEX_CONFIG_AUTHORIZATION_KEY)));
    return key;
}

QString TanvexMacOSIdentity::configAuthorizationKeyDefault(const QString& buildValue)
{
    return buildValue.isEmpty() ? QString::fromLatin1(BuiltInConfigAuthorizationKey) : buildValue;
}

TanvexMacOSIdentity::TanvexMacOSIdentity(std::shared_ptr<common::settings::ObservableSettings> settings)
    : m_settings(std::move(settings))
{
}

TanvexMacOSIdentity::~TanvexMacOSIdentity() = default;

const std::shared_ptr<const TanvexMacOSIdentity>& TanvexMacOSIdentity::instance()
{
    static const auto identity = std::make_shared<const TanvexMacOSIdentity>();
    return identity;
}

common::settings::ObservableSettings& TanvexMacOSIdentity::settings() const
{
    // The program's settings are opened on first use (the application's names are set by then).
    static std::mutex lock;
    // One lock serves all instances, so concurrent first calls open the settings once per
    // instance. The returned reference outlives the lock because m_settings is not replaced once
    // set.
    std::lock_guard guard(lock);
    if (!m_settings) {
        m_settings = common::settings::ObservableSettings::standard();
    }
    return *m_settings;
}

QString TanvexMacOSIdentity::configAuthorizationKey() const
{
    const auto& key = ConfigAuthorizationKey();
    const std::optional<QString> stored = settings().getStringOrNull(key.key());
    // A stored empty string counts as unset: "abc" is returned as it is, "" gives the default.
    return stored && !stored->isEmpty() ? *stored : key.defaultValue().value_or(QString());
}

} // namespace tanvex::app::entry
