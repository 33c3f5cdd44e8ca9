// North Korea: blue, white, red, white and blue stripes with a white disc bearing a red star on the red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorKp()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v3 h-21 Z", gradient("#1461B6", "#0B52A1", spanY(0, 3, 10.5)), EvenOdd),
        layer("M0 12 h21 v3 h-21 Z", gradient("#1461B6", "#0B52A1", spanY(12, 15, 10.5)), EvenOdd),
        layer("M0 3 h21 v9 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(3, 12, 10.5)), EvenOdd),
        layer("M0 4 h21 v7 h-21 Z", gradient("#F53846", "#EB2130", spanY(4, 11, 10.5)), EvenOdd),
        // The disc with the star cut out of it: the red band shows through.
        layer("M 7.5 10 C 6.1193 10 5 8.8807 5 7.5 C 5 6.1193 6.1193 5 7.5 5 C 8.8807 5 10 6.1193 10 7.5 "
              "C 10 8.8807 8.8807 10 7.5 10 Z M 7.5 8.5032 L 8.9695 9.5225 L 8.4541 7.81 L 9.8776 6.7275 "
              "L 8.0897 6.6884 L 7.5 5 L 6.9103 6.6884 L 5.1224 6.7275 L 6.5459 7.81 L 6.0305 9.5225 L 7.5 8.5032 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 7.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Kp", Rows);
    return image;
}

} // namespace tanvex::common::flags
