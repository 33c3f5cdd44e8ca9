// Zimbabwe: green, yellow and black stripes with a black-edged white triangle at the hoist bearing a red star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds the flag picture from its layer table on the first call and returns a reference to that
// one object every time.
const FlagImage& flagVectorZw()
{
    using namespace rows;
    // The seven stripes fill the height without overlapping: six of 2 and one of 3 make 15. The
    // triangles cross them and so come later, black before white. Their slanted edges are parallel
    // (7.5 / 10 and 6.25 / 8.3333 are both 0.75), which leaves a black border of even width, 1
    // unit.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v2 h-21 Z", gradient("#FF369D0C", "#FF319209", spanY(0, 2, 10.5)), EvenOdd),
        layer("M0 13 h21 v2 h-21 Z", gradient("#FF369D0C", "#FF319209", spanY(13, 15, 10.5)), EvenOdd),
        layer("M0 4 h21 v2 h-21 Z", gradient("#FF369D0C", "#FF319209", spanY(4, 6, 10.5)), EvenOdd),
        layer("M0 9 h21 v2 h-21 Z", gradient("#FF369D0C", "#FF319209", spanY(9, 11, 10.5)), EvenOdd),
        layer("M0 6 h21 v3 h-21 Z", gradient("#FF262626", "#FF0D0D0D", spanY(6, 9, 10.5)), EvenOdd),
        layer("M0 2 h21 v2 h-21 Z", gradient("#FFFFD40E", "#FFFFD201", spanY(2, 4, 10.5)), EvenOdd),
        layer("M0 11 h21 v2 h-21 Z", gradient("#FFFFD40E", "#FFFFD201", spanY(11, 13, 10.5)), EvenOdd),
        layer("M-1 15 L-1 0 L0 0 L10 7.5 L0 15 Z", gradient("#FF262626", "#FF0D0D0D", spanY(0, 15, 4.5)), NonZero),
        layer("M0 13.75 L8.3333 7.5 L0 1.25 Z", gradient("#FFFFFFFF", "#FFF0F0F0", spanY(1.25, 13.75, 4.1666)),
              NonZero),
        layer("M3 8.475 L1.5305 9.5225 L2.0727 7.8012 L0.6223 6.7274 L2.4269 6.7112 L3 5 L3.5731 6.7112 L5.3777 6.7274 "
              "L3.9273 7.8012 L4.4695 9.5225 Z",
              gradient("#FFF12F1F", "#FFDE2010", spanY(5, 9.5225, 3)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Zw", Rows);
    return image;
}

} // namespace tanvex::common::flags
