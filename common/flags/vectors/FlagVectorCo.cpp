// Colombia: a yellow band over the top half, a blue and a red band below.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCo()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,7 h 21 v 4 h -21 Z", gradient("#FF0748AE", "#FF003993"), EvenOdd),
        layer("M 0,11 h 21 v 4 h -21 Z", gradient("#FFDE2035", "#FFCE1126"), EvenOdd),
        layer("M 0,0 h 21 v 7 h -21 Z", gradient("#FFFFD935", "#FFFDD216"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Co", Rows);
    return image;
}

} // namespace tanvex::common::flags
