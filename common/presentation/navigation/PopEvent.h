#pragma once

#include "common/presentation/navigation/Navigation.h"

namespace tanvex::common::navigation {

// What a back operation did to the screen stack: the configurations (bottom first) just
// before and right after it.
template <class C>
struct PopEvent {
    std::vector<ConfigPtr<C>> before;
    std::vector<ConfigPtr<C>> after;

    bool operator==(const PopEvent& other) const
    {
        return sameConfigs(before, other.before) && sameConfigs(after, other.after);
    }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("PopEvent(before=") + configsText(before) + QStringLiteral(", after=") +
               configsText(after) + QStringLiteral(")");
    }
};

} // namespace tanvex::common::navigation
