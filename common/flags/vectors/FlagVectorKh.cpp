// Cambodia: blue bands at the top and the bottom, a wider red band between them and a white temple of three
// towers.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Puts the white temple over the three bands and returns an image built on the first call.
const FlagImage& flagVectorKh()
{
    using namespace rows;
    // The temple is one path of six separate outlines, so a single gradient from y 5.5 to 10 runs
    // across all of it. The red band shows through the gaps: y 7.5 to 8 between towers and base,
    // and x 8.5 to 9 and 12 to 12.5 between the base blocks.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v4 h-21 Z", gradient("#0F3EB6", "#09339F", spanY(0, 4, 10.5)), EvenOdd),
        layer("M0 11 h21 v4 h-21 Z", gradient("#0F3EB6", "#09339F", spanY(11, 15, 10.5)), EvenOdd),
        layer("M0 4 h21 v7 h-21 Z", gradient("#ED1A3C", "#DE0B2D", spanY(4, 11, 10.5)), EvenOdd),
        layer("M 7.5 8 L 8.5 8 L 8.5 10 L 6.5 10 L 7.5 8 Z M 9 8 L 12 8 L 12 10 L 9 10 L 9 8 Z M 12.5 8 L 13.5 8 "
              "L 14.5 10 L 12.5 10 L 12.5 8 Z M 12.5 6.5078 C 12.5 6.2274 12.7319 6 13 6 "
              "C 13.2761 6 13.5 6.2213 13.5 6.5078 L 13.5 7.5 L 12.5 7.5 L 12.5 6.5078 Z M 9 6.5454 L 10 6.5454 "
              "L 10 5.9982 C 10 5.7231 10.2319 5.5 10.5 5.5 C 10.7761 5.5 11 5.7217 11 5.9982 L 11 6.5454 L 12 6.5454 "
              "L 12 7.5 L 9 7.5 L 9 6.5454 Z M 7.5 6.5078 C 7.5 6.2274 7.7319 6 8 6 C 8.2761 6 8.5 6.2213 8.5 6.5078 "
              "L 8.5 7.5 L 7.5 7.5 L 7.5 6.5078 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(5.5, 10, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Kh", Rows);
    return image;
}

} // namespace tanvex::common::flags
