// Malawi: black, red and green bands with a red rising sun on the black band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMw()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#262626", "#0D0D0D", spanY(0, 5, 10.5)), EvenOdd),
        layer("M 10.5 5.5 m -3.5 0 a 3.5 3.5 0 1 1 7 0 a 3.5 3.5 0 1 1 -7 0",
              gradient("#E42038", "#CC162C", spanY(2, 9, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#E42038", "#CC162C", spanY(5, 10, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#47B849", "#399E3B", spanY(10, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mw", Rows);
    return image;
}

} // namespace tanvex::common::flags
