// Burkina Faso: a red band over a green band with a yellow star on the line between them.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBf()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 8 h21 v7 h-21 Z", gradient("#00B051", "#009F49", spanY(8, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v8 h-21 Z", gradient("#FA494B", "#F02B2D", spanY(0, 8, 10.5)), EvenOdd),
        layer("M10.5 9.17 l-1.7634 1.2571 l0.6506 -2.0655 l-1.7404 -1.2886 l2.1655 -0.0195 l0.6877 -2.0535 l0.6877 "
              "2.0535 l2.1655 0.0195 l-1.7404 1.2886 l0.6506 2.0655 Z",
              solid("#FDD216"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bf", Rows);
    return image;
}

} // namespace tanvex::common::flags
