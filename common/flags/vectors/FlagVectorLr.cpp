// Liberia: red stripes on the white field, a blue square canton and a white star in it.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // One gradient runs over all four stripes.
        layer("M 10 0 L 21 0 L 21 2 L 10 2 L 10 0 Z M 10 4 L 21 4 L 21 6 L 10 6 L 10 4 Z M 10 8 L 21 8 L 21 10 L 10 10 "
              "L 10 8 Z M 0 12 L 21 12 L 21 14 L 0 14 L 0 12 Z",
              gradient("#E1244A", "#BE1134", spanY(0, 14, 10.5)), EvenOdd),
        layer("M0 0 h10 v10 h-10 Z", gradient("#0C3F8E", "#032A67", spanY(0, 10, 5)), EvenOdd),
        layer("M 5 6.17 l -1.7634 1.2571 l 0.6506 -2.0655 l -1.7404 -1.2886 l 2.1655 -0.0195 l 0.6877 -2.0535 "
              "l 0.6877 2.0535 l 2.1655 0.0195 l -1.7404 1.2886 l 0.6506 2.0655 Z",
              solid("#000000"), EvenOdd),
        layer("M 5 6.17 l -1.7634 1.2571 l 0.6506 -2.0655 l -1.7404 -1.2886 l 2.1655 -0.0195 l 0.6877 -2.0535 "
              "l 0.6877 2.0535 l 2.1655 0.0195 l -1.7404 1.2886 l 0.6506 2.0655 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(2, 7.4271, 5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Lr", Rows);
    return image;
}

} // namespace tanvex::common::flags
