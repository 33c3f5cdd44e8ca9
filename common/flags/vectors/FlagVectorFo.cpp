// Faroe Islands: a white field with a red cross edged blue.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorFo()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,9 l 6,0 l 0,6 l 3,0 l 0,-6 l 12,0 l 0,-3 l -12,0 l 0,-6 l -3,0 l 0,6 l -6,0 Z",
              gradient("#FF1879D6", "#FF0F67BB"), EvenOdd),
        layer("M 0,8 l 7,0 l 0,7 l 1,0 l 0,-7 l 13,0 l 0,-1 l -13,0 l 0,-7 l -1,0 l 0,7 l -7,0 Z",
              gradient("#FFF13E4F", "#FFEB2D3F"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Fo", Rows);
    return image;
}

} // namespace tanvex::common::flags
