// Iraq: three horizontal bands, red, white and black, with five green glyph shapes in the white band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds Iraq's flag once, with the five green shapes drawn over the white band, and returns the
// same image from then on.
const FlagImage& flagVectorIq()
{
    using namespace rows;
    // The shapes read as two joined pairs and a lone bar at x 14 to 15. The foot of the shape that
    // starts at x 10 runs to 12.5 and so overlaps the bar at 12 to 13, and the one from x 6 runs
    // to 8.5 into the bar at 8 to 9. Each shape has its own row for this reason: in a single
    // EvenOdd path the overlaps would be counted twice and turn into holes. As separate rows in
    // one solid colour they merge without a seam.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#DF1E35", "#CC162C", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#262626", "#0D0D0D", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 14 6.2558 C 14 6.1145 14.0923 6.0461 14.2319 6.116 L 14.7681 6.384 "
              "C 14.8962 6.4481 15 6.6074 15 6.7488 L 15 8.7512 C 15 8.8886 14.893 9 14.7477 9 L 14.2523 9 "
              "C 14.113 9 14 8.8861 14 8.7442 L 14 6.2558 Z",
              solid("#0F7A40"), EvenOdd),
        layer("M 8 6.2558 C 8 6.1145 8.0923 6.0461 8.2319 6.116 L 8.7681 6.384 C 8.8962 6.4481 9 6.6074 9 6.7488 "
              "L 9 8.7512 C 9 8.8886 8.893 9 8.7477 9 L 8.2523 9 C 8.113 9 8 8.8861 8 8.7442 L 8 6.2558 Z",
              solid("#0F7A40"), EvenOdd),
        layer("M 12 6.7488 C 12 6.6114 12.0923 6.4539 12.2319 6.384 L 12.7681 6.116 "
              "C 12.8962 6.0519 13 6.1139 13 6.2558 L 13 8.7442 C 13 8.8855 12.893 9 12.7477 9 L 12.2523 9 "
              "C 12.113 9 12 8.8926 12 8.7512 L 12 6.7488 Z",
              solid("#0F7A40"), EvenOdd),
        layer("M 10 7.7477 C 10 7.6109 10.0923 7.4539 10.2319 7.384 L 10.7681 7.116 "
              "C 10.8962 7.0519 11 7.1118 11 7.2423 L 11 8.0448 L 12.5 8.0448 L 12.5 9 L 11.2477 9 "
              "C 11.1109 9 10.893 9 10.7477 9 L 10.2523 9 C 10.113 9 10 8.8823 10 8.7523 L 10 7.7477 Z",
              solid("#0F7A40"), EvenOdd),
        layer("M 6 7.7477 C 6 7.6109 6.0923 7.4539 6.2319 7.384 L 6.7681 7.116 C 6.8962 7.0519 7 7.1118 7 7.2423 "
              "L 7 8.0448 L 8.5 8.0448 L 8.5 9 L 7.2477 9 C 7.1109 9 6.893 9 6.7477 9 L 6.2523 9 "
              "C 6.113 9 6 8.8823 6 8.7523 L 6 7.7477 Z",
              solid("#0F7A40"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Iq", Rows);
    return image;
}

} // namespace tanvex::common::flags
