// Marshall Islands: a blue field crossed by an orange and a white band widening to the fly, and a white twelve-
// pointed star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMh()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#064DAE", "#003D91", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 21 0 l 0 4 l -21 11 Z", gradient("#F18D36", "#DB761E", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 21 8 l 0 -4 l -21 11 Z", gradient("#FFFFFF", "#F0F0F0", spanY(4, 15, 10.5)), EvenOdd),
        layer("M 4.8388 4.3717 L 4.5 2 L 4.1612 4.3717 L 3.25 3.3349 L 3.7178 4.7178 L 2.3349 4.25 L 3.3717 5.1612 "
              "L 1 5.5 L 3.3717 5.8388 L 2.3349 6.75 L 3.7178 6.2822 L 3.25 7.6651 L 4.1612 6.6283 L 4.5 9 "
              "L 4.8388 6.6283 L 5.75 7.6651 L 5.2822 6.2822 L 6.6651 6.75 L 5.6283 5.8388 L 8 5.5 L 5.6283 5.1612 "
              "L 6.6651 4.25 L 5.2822 4.7178 L 5.75 3.3349 L 4.8388 4.3717 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(2, 9, 4.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mh", Rows);
    return image;
}

} // namespace tanvex::common::flags
