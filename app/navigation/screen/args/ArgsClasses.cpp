/*
 * Shortens serial names and masks secrets for the text forms of configurations.
 */
#include "app/navigation/screen/args/ArgsClasses.h"

namespace tanvex::app::navigation {

QString simpleClassName(const QString& serialName)
{
    // Without a dot lastIndexOf gives -1, so the whole name is returned.
    return serialName.mid(serialName.lastIndexOf(u'.') + 1);
}

std::optional<QString> maskedSecret(const std::optional<QString>& secret)
{
    if (!secret) {
        return std::nullopt;
    }
    return QStringLiteral("***");
}

} // namespace tanvex::app::navigation
