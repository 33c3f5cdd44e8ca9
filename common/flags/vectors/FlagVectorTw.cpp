// Taiwan: a red field with a dark-blue canton bearing a white eight-pointed star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTw()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FFFE3030", "#FFFF0000", spanY(0, 14.0651, 10.5)), EvenOdd),
        layer("M0 0 h11 v8 h-11 Z", gradient("#FF0909B6", "#FF000096", spanY(0, 8, 5.5)), EvenOdd),
        layer("M5.5 5.25 L4.5433 6.3097 L4.6161 4.8839 L3.1903 4.9567 L4.25 4 L3.1903 3.0433 L4.6161 3.1161 "
              "L4.5433 1.6903 L5.5 2.75 L6.4567 1.6903 L6.3839 3.1161 L7.8097 3.0433 L6.75 4 L7.8097 4.9567 "
              "L6.3839 4.8839 L6.4567 6.3097 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(1.6903, 6.3097, 5.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tw", Rows);
    return image;
}

} // namespace tanvex::common::flags
