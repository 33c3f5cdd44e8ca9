// Belarus: a red band over a green band with a white band at the hoist bearing red diamonds.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBy()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v10 h-21 Z", gradient("#E54252", "#C63442", spanY(0, 10, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#5CBE6B", "#4EA55B", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 0 L3 0 L3 2.25 L2.5 3 L3 3.75 L3 5.25 L2.5 6 L3 6.75 L3 8.25 L2.5 9 L3 9.75 L3 11.25 L2.5 12 L3 "
              "12.75 L3 15 L0 15 L0 0 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 1.5)), EvenOdd),
        // Only the right tips of these diamonds lie in the image.
        layer("M-0.5 1.5 L0.5 3 L-0.5 4.5 L-1.5 3 L-0.5 1.5 Z M-0.5 4.5 L0.5 6 L-0.5 7.5 L-1.5 6 L-0.5 4.5 Z M-0.5 "
              "7.5 L0.5 9 L-0.5 10.5 L-1.5 9 L-0.5 7.5 Z M-0.5 10.5 L0.5 12 L-0.5 13.5 L-1.5 12 L-0.5 10.5 Z",
              gradient("#E54252", "#C63442", spanY(1.5, 13.5, -0.5)), EvenOdd),
        layer("M1.5 0 L2.5 1.5 L1.5 3 L0.5 1.5 L1.5 0 Z M1.5 3 L2.5 4.5 L1.5 6 L0.5 4.5 L1.5 3 Z M1.5 6 L2.5 7.5 L1.5 "
              "9 L0.5 7.5 L1.5 6 Z M1.5 9 L2.5 10.5 L1.5 12 L0.5 10.5 L1.5 9 Z M1.5 12 L2.5 13.5 L1.5 15 L0.5 13.5 "
              "L1.5 12 Z",
              gradient("#E54252", "#C63442", spanY(0, 15, 1.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"By", Rows);
    return image;
}

} // namespace tanvex::common::flags
