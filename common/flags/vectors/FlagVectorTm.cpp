// Turkmenistan: a green field with a red band near the hoist carrying five carpet motifs, and a white crescent
// with five white dots.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FF30C375", "#FF28AE67", spanY(0, 15, 10.5)), EvenOdd),
        layer("M3 0 h3 v15 h-3 Z", gradient("#FFDE414F", "#FFCA3745", spanY(0, 15, 4.5)), EvenOdd),
        // The motifs, top, bottom, middle, fourth and second.
        layer("M3 2 a1.5 1 0 1 1 3 0 a1.5 1 0 1 1 -3 0 Z", solid("#FFFFFFFF"), EvenOdd),
        layer("M3.5 2 a1 1 0 1 1 2 0 a1 1 0 1 1 -2 0 Z", solid("#FFDD404F"), EvenOdd),
        layer("M3 1 h1.5 v1 h-1.5 Z", solid("#FFFBAF29"), EvenOdd),
        layer("M4.5 2 h1.5 v1 h-1.5 Z", solid("#FFFBAF29"), EvenOdd),
        layer("M3 13 a1.5 1 0 1 1 3 0 a1.5 1 0 1 1 -3 0 Z", solid("#FFFFFFFF"), EvenOdd),
        layer("M3.5 13 a1 1 0 1 1 2 0 a1 1 0 1 1 -2 0 Z", solid("#FFDD404F"), EvenOdd),
        layer("M3 12 h1.5 v1 h-1.5 Z", solid("#FFFBAF29"), EvenOdd),
        layer("M4.5 13 h1.5 v1 h-1.5 Z", solid("#FFFBAF29"), EvenOdd),
        layer("M3 8 a1.5 1 0 1 1 3 0 a1.5 1 0 1 1 -3 0 Z", solid("#FF28AE67"), EvenOdd),
        layer("M3.5 8 a1 1 0 1 1 2 0 a1 1 0 1 1 -2 0 Z", solid("#FFDD404F"), EvenOdd),
        layer("M3 10.5 a1.5 1 0 1 1 3 0 a1.5 1 0 1 1 -3 0 Z", solid("#FF28AE67"), EvenOdd),
        layer("M3 5 a1.5 1 0 1 1 3 0 a1.5 1 0 1 1 -3 0 Z", solid("#FFFBAF29"), EvenOdd),
        layer("M3.5 5 a1 1 0 1 1 2 0 a1 1 0 1 1 -2 0 Z", solid("#FFDD404F"), EvenOdd),
        layer("M3 4 h1 v2 h-1 Z", solid("#FF28AE67"), EvenOdd),
        layer("M5 4 h1 v2 h-1 Z", solid("#FF28AE67"), EvenOdd),
        layer("M11.5 4 C11.2238 4 11 3.7762 11 3.5 C11 3.2238 11.2238 3 11.5 3 C11.7762 3 12 3.2238 12 3.5 "
              "C12 3.7762 11.7762 4 11.5 4 Z M9.5 6 C9.2238 6 9 5.7762 9 5.5 C9 5.2238 9.2238 5 9.5 5 "
              "C9.7762 5 10 5.2238 10 5.5 C10 5.7762 9.7762 6 9.5 6 Z M8.5 5 C8.2238 5 8 4.7762 8 4.5 "
              "C8 4.2238 8.2238 4 8.5 4 C8.7762 4 9 4.2238 9 4.5 C9 4.7762 8.7762 5 8.5 5 Z M10.5 3 "
              "C10.2238 3 10 2.7762 10 2.5 C10 2.2238 10.2238 2 10.5 2 C10.7762 2 11 2.2238 11 2.5 "
              "C11 2.7762 10.7762 3 10.5 3 Z M10 4.5 C9.7238 4.5 9.5 4.2762 9.5 4 C9.5 3.7238 9.7238 3.5 10 3.5 "
              "C10.2762 3.5 10.5 3.7238 10.5 4 C10.5 4.2762 10.2762 4.5 10 4.5 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(1.9395, 6.0605, 10)), EvenOdd),
        layer("M13.1071 7.0879 C12.5352 7.66 11.7594 7.9814 10.9505 7.9814 C9.9733 7.9814 9.0552 7.5131 8.4813 6.7222 "
              "C9.0021 7.0994 9.6287 7.3026 10.2717 7.3026 C11.9562 7.3026 13.3217 5.9371 13.3217 4.2526 "
              "C13.3217 3.6096 13.1185 2.983 12.7414 2.4621 C13.5322 3.0361 14.0005 3.9542 14.0005 4.9314 "
              "C14.0005 5.7403 13.6792 6.516 13.1071 7.0879 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(2.4621, 8.2789, 11.3897)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tm", Rows);
    return image;
}

} // namespace tanvex::common::flags
