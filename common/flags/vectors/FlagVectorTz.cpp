// Tanzania: a black diagonal band edged in yellow between a green upper and a blue lower triangle.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTz()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0.0015 10.0039 L21.0015 0.0039 L0.0015 0.0039 Z",
              gradient("#FF33CC4D", "#FF2AB441", spanY(0.0039, 10.0039, 10.5015)), EvenOdd),
        layer("M0.0015 15.0039 L21.0015 15.0039 L21.0015 5.0039 Z",
              gradient("#FF2DAFE4", "#FF1BA4DC", spanY(5.0039, 15.0039, 10.5015)), EvenOdd),
        layer("M2.3133 17.004 L22.6296 4.309 L18.6898 -1.996 L-1.6264 10.699 Z",
              gradient("#FFFFD84F", "#FFFCD036", spanY(-1.996, 17.004, 10.5016)), EvenOdd),
        layer("M-0.4704 17.3079 L24.123 1.9402 L21.4734 -2.3 L-3.12 13.0677 Z",
              gradient("#FF262626", "#FF0D0D0D", spanY(-2.3, 17.3079, 10.5015)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tz", Rows);
    return image;
}

} // namespace tanvex::common::flags
