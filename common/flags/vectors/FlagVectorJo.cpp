// Jordan: black, white and green bands with a red triangle at the hoist that holds a white seven-pointed star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Layers the bands, the triangle and the star, and returns an image built once.
const FlagImage& flagVectorJo()
{
    using namespace rows;
    // The star's gradient follows its real extent: from y 8.25 the first step of 0.6015 reaches
    // the lowest tips at 8.8515, and the steps up to the top tip end at 6.0001. Moving the star
    // means moving its spanY values too.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10 h21 v5 h-21 Z", gradient("#199E56", "#0F7A40", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#262626", "#0D0D0D", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 0 0 l 10 7.5 l -10 7.5 Z", gradient("#E6223A", "#CC162C", spanY(0, 15, 5)), EvenOdd),
        layer("M 3.5 8.25 l -0.6508 0.6015 l 0.0645 -0.8838 l -0.876 -0.1338 l 0.7312 -0.5007 l -0.4416 -0.7683 "
              "l 0.8473 0.2595 l 0.3254 -0.8243 l 0.3254 0.8243 l 0.8473 -0.2595 l -0.4416 0.7683 l 0.7312 0.5007 "
              "l -0.876 0.1338 l 0.0645 0.8838 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(6.0001, 8.8515, 3.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Jo", Rows);
    return image;
}

} // namespace tanvex::common::flags
