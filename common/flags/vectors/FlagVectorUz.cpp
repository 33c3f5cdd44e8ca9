// Uzbekistan: blue, white and green bands with a white crescent and five white dots in the blue.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorUz()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#FF04AAC8", "#FF009AB6", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#FF23C840", "#FF1EB639", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFFFF", "#FFF0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M4.3336 1.2527 C4.0868 1.088 3.7967 1 3.5 1 C2.6716 1 2 1.6716 2 2.5 C2 3.3284 2.6716 4 3.5 4 "
              "C3.7967 4 4.0868 3.912 4.3336 3.7473 C4.3058 3.7491 4.2779 3.75 4.25 3.75 C3.5596 3.75 3 3.1904 3 2.5 "
              "C3 1.8096 3.5596 1.25 4.25 1.25 C4.2779 1.25 4.3058 1.2509 4.3336 1.2527 Z M5.5 4 "
              "C5.2238 4 5 3.7762 5 3.5 C5 3.2238 5.2238 3 5.5 3 C5.7762 3 6 3.2238 6 3.5 C6 3.7762 5.7762 4 5.5 4 Z "
              "M7.5 2 C7.2238 2 7 1.7762 7 1.5 C7 1.2238 7.2238 1 7.5 1 C7.7762 1 8 1.2238 8 1.5 "
              "C8 1.7762 7.7762 2 7.5 2 Z M9.5 2 C9.2238 2 9 1.7762 9 1.5 C9 1.2238 9.2238 1 9.5 1 "
              "C9.7762 1 10 1.2238 10 1.5 C10 1.7762 9.7762 2 9.5 2 Z M9.5 4 C9.2238 4 9 3.7762 9 3.5 "
              "C9 3.2238 9.2238 3 9.5 3 C9.7762 3 10 3.2238 10 3.5 C10 3.7762 9.7762 4 9.5 4 Z M7.5 4 "
              "C7.2238 4 7 3.7762 7 3.5 C7 3.2238 7.2238 3 7.5 3 C7.7762 3 8 3.2238 8 3.5 C8 3.7762 7.7762 4 7.5 4 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(1, 4, 6)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Uz", Rows);
    return image;
}

} // namespace tanvex::common::flags
