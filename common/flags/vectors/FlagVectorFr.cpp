// France: three vertical bands, blue, white and red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorFr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 10,0 h 11 v 15 h -11 Z", gradient("#FFF44653", "#FFEE2A39"), EvenOdd),
        layer("M 0,0 h 7 v 15 h -7 Z", gradient("#FF1035BB", "#FF042396"), EvenOdd),
        layer("M 7,0 h 7 v 15 h -7 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Fr", Rows);
    return image;
}

} // namespace tanvex::common::flags
