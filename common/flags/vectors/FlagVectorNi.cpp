// Nicaragua: blue, white and blue bands with a pale gold ring round a light blue triangle.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNi()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#1A78D6", "#106AC4", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#1A78D6", "#106AC4", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        // The circles run in opposite directions: the non-zero rule paints only the ring.
        layer("M 10.5 9 C 11.3284 9 12 8.3284 12 7.5 C 12 6.6716 11.3284 6 10.5 6 C 9.6716 6 9 6.6716 9 7.5 "
              "C 9 8.3284 9.6716 9 10.5 9 Z M 10.5 9.5 C 9.3954 9.5 8.5 8.6046 8.5 7.5 "
              "C 8.5 6.3954 9.3954 5.5 10.5 5.5 C 11.6046 5.5 12.5 6.3954 12.5 7.5 C 12.5 8.6046 11.6046 9.5 10.5 9.5 "
              "Z",
              solid("#DBCD92"), NonZero),
        layer("M 10.5 6.5 l 1 2 l -2 0 Z", solid("#9CDDEE"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ni", Rows);
    return image;
}

} // namespace tanvex::common::flags
