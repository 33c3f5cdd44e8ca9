// Costa Rica: blue, white, red, white and blue bands, the red one twice as high.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 3 h -21 Z", gradient("#FF06358F", "#FF042E7D"), EvenOdd),
        layer("M 0,12 h 21 v 3 h -21 Z", gradient("#FF06358F", "#FF042E7D"), EvenOdd),
        layer("M 0,3 h 21 v 9 h -21 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 0,5 h 21 v 5 h -21 Z", gradient("#FFE61F37", "#FFCC162C"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cr", Rows);
    return image;
}

} // namespace tanvex::common::flags
