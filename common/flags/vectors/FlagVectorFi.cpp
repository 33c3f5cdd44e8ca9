// Finland: a white field with a blue cross set towards the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorFi()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,9 l 6,0 l 0,6 l 3,0 l 0,-6 l 12,0 l 0,-3 l -12,0 l 0,-6 l -3,0 l 0,6 l -6,0 Z",
              gradient("#FF0848A6", "#FF003480"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Fi", Rows);
    return image;
}

} // namespace tanvex::common::flags
