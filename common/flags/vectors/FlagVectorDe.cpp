// Germany: three horizontal bands, black, red and gold.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Splits the height of 15 into three bands of 5 that share edges but do not overlap, so their
// order is free, and returns one picture built on the first call.
const FlagImage& flagVectorDe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 5 h -21 Z", gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        layer("M 0,5 h 21 v 5 h -21 Z", gradient("#FFF01515", "#FFDE0000"), EvenOdd),
        layer("M 0,10 h 21 v 5 h -21 Z", gradient("#FFFFD521", "#FFFFCF00"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"De", Rows);
    return image;
}

} // namespace tanvex::common::flags
