/*
 * Gives the pixel or stored size of either kind of accent picture.
 */
#include "common/presentation/accent/AccentManager.h"

namespace tanvex::common::accent {

QSizeF sizeOf(const AccentImageInfo& info)
{
    return std::visit(
        [](const auto& i) -> QSizeF {
            // Only the matching branch is compiled for each type.
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, BitmapImage>) {
                return i.size();
            } else {
                return i.size;
            }
        },
        info);
}

} // namespace tanvex::common::accent
