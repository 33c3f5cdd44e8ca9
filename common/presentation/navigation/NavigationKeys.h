#pragma once

#include <QString>

namespace tanvex::common::navigation {

// The keys of the three navigation places in the root component.
inline QString screenStackKey()
{
    return QStringLiteral("DefaultChildStack");
}
inline QString popUpSlotKey()
{
    return QStringLiteral("pop_up");
}
inline QString modalSlotKey()
{
    return QStringLiteral("modal_sheet");
}

} // namespace tanvex::common::navigation
