// Estonia: three horizontal bands, blue, black and white.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints three bands of 5 units that touch without overlapping, so the middle one can come first
// without harm, and returns the one picture built on the first call.
const FlagImage& flagVectorEe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,5 h 21 v 5 h -21 Z", gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        layer("M 0,0 h 21 v 5 h -21 Z", gradient("#FF5DA8F1", "#FF4892DA"), EvenOdd),
        layer("M 0,10 h 21 v 5 h -21 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ee", Rows);
    return image;
}

} // namespace tanvex::common::flags
