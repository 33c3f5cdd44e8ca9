// Serbia: red, blue and white bands with a white shield towards the hoist, two red bars crossing over it, a
// white oval and a gold crown.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorRs()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 5h21v5h-21Z", gradient("#FF17508F", "#FF114175"), EvenOdd),
        layer("M0 0h21v5h-21Z", gradient("#FFE1444D", "#FFC53840"), EvenOdd),
        layer("M0 10h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M5.4954 5 L7.5046 5 C7.85 5 8.1 5.15 8.25 5.45 C8.4 5.8 8.5 6.6 8.5 7.5 C8.5 8.6 8.2 9.5 7.75 10.15 "
              "C7.4 10.65 6.95 11 6.5 11 C6.05 11 5.6 10.65 5.25 10.15 C4.8 9.5 4.5 8.6 4.5 7.5 "
              "C4.5 6.6 4.6 5.8 4.75 5.45 C4.9 5.15 5.15 5 5.4954 5 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(5, 11, 6.5)), EvenOdd),
        groupBegins,
        layer("M8.4219 4.7972l-4.6247 5.7809l0.7809 0.6247l4.6247 -5.7809Z", solid("#FFC43840"), NonZero),
        groupEnds,
        groupBegins,
        layer("M3.7972 5.4219l4.6247 5.7809l0.7809 -0.6247l-4.6247 -5.7809Z", solid("#FFC43840"), NonZero),
        layer("M5.5 7.5a1 1.5 0 1 0 2 0a1 1.5 0 1 0 -2 0Z", solid("#FFFFFFFF"), EvenOdd),
        layer("M5 4L4.5 3L5.5 3.5L6.5 3L7.5 3.5L8.5 3L8 4L8 4.5C8 4.7761 7.7842 5 7.5046 5L5.4954 5"
              "C5.2218 5 5 4.7681 5 4.5L5 4Z",
              solid("#FFD1A43A"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Rs", Rows);
    return image;
}

} // namespace tanvex::common::flags
