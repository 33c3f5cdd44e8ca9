// South Africa: a green Y-shaped band edged in white between a red and a blue field, with a black triangle edged
// in yellow at the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorZa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FF06A86E", "#FF007A4E", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 2 L7 7.5 L0 13 Z", gradient("#FFFFBF2E", "#FFFFB612", spanY(2, 13, 3.5)), EvenOdd),
        layer("M-1 2.25 L5.75 7.5 L-1 12.75 Z", gradient("#FF262626", "#FF0D0D0D", spanY(2.25, 12.75, 2.375)), EvenOdd),
        layer("M9 6 L2 0 L21 0 L21 6 Z", solid("#FFFFFFFF"), EvenOdd),
        layer("M9.25 5 L3.25 0 L21 0 L21 5 Z", gradient("#FFF44E46", "#FFDF3931", spanY(0, 5, 12.125)), EvenOdd),
        layer("M2 15 L21 15 L21 9 L9 9 Z", solid("#FFFFFFFF"), EvenOdd),
        layer("M3.25 15 L21 15 L21 10 L9.25 10 Z", gradient("#FF072CB4", "#FF042396", spanY(10, 15, 12.125)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Za", Rows);
    return image;
}

} // namespace tanvex::common::flags
