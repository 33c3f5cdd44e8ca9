// Oman: white, red and green bands in the fly and a red stripe at the hoist bearing a white seven-pointed star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorOm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10 h21 v5 h-21 Z", gradient("#138E16", "#0F7F12", spanY(10, 15, 10.5)), EvenOdd),
        layer("M 0 15 l 7 0 l 0 -5 l 14 0 l 0 -5 l -14 0 l 0 -5 l -7 0 Z",
              gradient("#ED2B35", "#D91B25", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 3.5 3.5338 l -0.8678 1.2681 l 0.4504 -1.4691 l -1.5325 0.1122 l 1.4294 -0.5638 l -1.0432 -1.1282 "
              "l 1.332 0.766 l 0.2316 -1.519 l 0.2316 1.519 l 1.332 -0.766 l -1.0432 1.1282 l 1.4294 0.5638 "
              "l -1.5325 -0.1122 l 0.4504 1.4691 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0.99999976, 4.8019, 3.4999003)), EvenOdd),
        layer("M7 0 h14 v5 h-14 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 5, 14)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Om", Rows);
    return image;
}

} // namespace tanvex::common::flags
