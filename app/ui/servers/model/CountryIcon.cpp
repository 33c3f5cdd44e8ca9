/*
 * Gives an icon its hash and text form; a flag hashes its code alone, while the other two hash the
 * fixed name that toString gives them.
 */
#include "app/ui/servers/model/CountryIcon.h"

namespace tanvex::app::ui::servers {

std::int32_t CountryIcon::hashCode() const
{
    if (const auto* flag = as<RegionalFlag>()) {
        return common::text::textHash(flag->code);
    }
    return common::text::textHash(toString());
}

QString CountryIcon::toString() const
{
    if (const auto* flag = as<RegionalFlag>()) {
        return QStringLiteral("RegionalFlag(code=") + flag->code + u')';
    }
    return as<BestAvailable>() ? QStringLiteral("BestAvailable") : QStringLiteral("Personal");
}

} // namespace tanvex::app::ui::servers
