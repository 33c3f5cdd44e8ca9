// Panama: quartered white, red, blue and white with a blue and a red star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v7 h-21 Z", gradient("#E52448", "#D01739", spanY(0, 7, 10.5)), EvenOdd),
        layer("M0 7 h21 v8 h-21 Z", gradient("#1367AE", "#0A5492", spanY(7, 15, 10.5)), EvenOdd),
        layer("M 0 7 L 0 0 L 10 0 L 10 7 L 0 7 Z M 10 15 L 10 7 L 21 7 L 21 15 L 10 15 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 5 4.32 l -1.1756 0.798 l 0.3957 -1.3646 l -1.1222 -0.8714 l 1.4201 -0.0454 l 0.482 -1.3366 "
              "l 0.482 1.3366 l 1.4201 0.0454 l -1.1222 0.8714 l 0.3957 1.3646 Z",
              gradient("#1367AE", "#0A5492", spanY(1.5000001, 5.118, 5)), EvenOdd),
        layer("M 15.5 11.82 l -1.1756 0.798 l 0.3957 -1.3646 l -1.1222 -0.8714 l 1.4201 -0.0454 l 0.482 -1.3366 "
              "l 0.482 1.3366 l 1.4201 0.0454 l -1.1222 0.8714 l 0.3957 1.3646 Z",
              gradient("#E52448", "#D01739", spanY(9, 12.618, 15.500001)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Pa", Rows);
    return image;
}

} // namespace tanvex::common::flags
