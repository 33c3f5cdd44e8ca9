// Denmark: a red field with a white cross set towards the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorDk()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 15 h -21 Z", gradient("#FFEF264D", "#FFE1143C"), EvenOdd),
        layer("M 0,9 l 6,0 l 0,6 l 3,0 l 0,-6 l 12,0 l 0,-3 l -12,0 l 0,-6 l -3,0 l 0,6 l -6,0 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Dk", Rows);
    return image;
}

} // namespace tanvex::common::flags
