// Chad: three vertical bands, blue, yellow and red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTd()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0h11v15h-11Z", gradient("#FFDE1D42", "#FFC51335"), EvenOdd),
        layer("M0 0h7v15h-7Z", gradient("#FF083780", "#FF032862"), EvenOdd),
        layer("M7 0h7v15h-7Z", gradient("#FFFFD147", "#FFFECA2F"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Td", Rows);
    return image;
}

} // namespace tanvex::common::flags
