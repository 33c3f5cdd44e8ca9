/*
 * Reports, as a warning, the failures that the setter of classSettingsEntry catches.
 */
#include "common/core/cache/settings/SettingsEntries.h"

#include <QLoggingCategory>

namespace tanvex::common::settings::detail {

namespace {

Q_LOGGING_CATEGORY(lcSettingsEntries, "tanvex.settings")

} // namespace

void logUnstoredSetting(const QString& key, const QString& why)
{
    // Both texts go into one arg call, so a "%2" within the key is not replaced by the reason.
    qCWarning(lcSettingsEntries).noquote() << QStringLiteral("The setting \"%1\" was not stored: %2").arg(key, why);
}

} // namespace tanvex::common::settings::detail
