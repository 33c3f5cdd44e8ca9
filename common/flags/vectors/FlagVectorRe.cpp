// Reunion: three vertical bands, blue, white and red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorRe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0h11v15h-11Z", gradient("#FFF44653", "#FFEE2A39"), EvenOdd),
        layer("M0 0h7v15h-7Z", gradient("#FF1035BB", "#FF042396"), EvenOdd),
        layer("M7 0h7v15h-7Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Re", Rows);
    return image;
}

} // namespace tanvex::common::flags
