/*
 * Resolves the address of the IP lookup service from two text settings, each falling back on its
 * own to the matching field of a default-constructed IpServiceAddress.
 */
#include "common/di/keys/IpLookupKeys.h"

namespace tanvex::common::di {

const settings::SettingsKey<QString>& IpLookupKeys::Scheme()
{
    static const auto key =
        settings::settingsKey<QString>(QStringLiteral("ip_lookup_scheme"), network::IpServiceAddress{}.scheme);
    return key;
}

const settings::SettingsKey<QString>& IpLookupKeys::Host()
{
    static const auto key =
        settings::settingsKey<QString>(QStringLiteral("ip_lookup_host"), network::IpServiceAddress{}.host);
    return key;
}

network::IpServiceAddress ipServiceAddress(const settings::ObservableSettings& settings)
{
    // Texts with a default are kept as plain texts under the key's name.
    const auto read = [&settings](const settings::SettingsKey<QString>& key) {
        // An absent entry becomes an empty text, and "  " is trimmed to one, so both reach the
        // same fallback; " https " is read as "https".
        const QString value = settings.getStringOrNull(key.key()).value_or(QString()).trimmed();
        // The dereference relies on the key having a default, as both keys above do.
        return value.isEmpty() ? *key.defaultValue() : value;
    };
    return network::IpServiceAddress{read(IpLookupKeys::Scheme()), read(IpLookupKeys::Host())};
}

} // namespace tanvex::common::di
