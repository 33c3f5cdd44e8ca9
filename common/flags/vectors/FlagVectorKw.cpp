// Kuwait: green, white and red bands with a black trapezoid at the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorKw()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10 h21 v5 h-21 Z", gradient("#D72238", "#CC162C", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#169A53", "#0F7A40", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 0 0 l 7 5 l 0 5 l -7 5 Z", gradient("#262626", "#0D0D0D", spanY(0, 15, 3.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Kw", Rows);
    return image;
}

} // namespace tanvex::common::flags
