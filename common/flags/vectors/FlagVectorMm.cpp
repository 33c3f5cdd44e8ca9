// Myanmar: yellow, green and red bands under a white star that spans all three.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10 h21 v5 h-21 Z", gradient("#F13D4F", "#E92C3F", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#4AC94B", "#3BB13C", spanY(5, 10, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#FFD043", "#FECA2F", spanY(0, 5, 10.5)), EvenOdd),
        layer("M 10.5 9.255 l -2.645 1.8856 l 0.9759 -3.0983 l -2.6106 -1.9329 l 3.2482 -0.0292 l 1.0316 -3.0802 "
              "l 1.0316 3.0802 l 3.2482 0.0292 l -2.6107 1.9329 l 0.9759 3.0983 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(3, 11.1406, 10.5001)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mm", Rows);
    return image;
}

} // namespace tanvex::common::flags
