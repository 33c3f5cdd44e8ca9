// England: a white field with a red cross.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGbEng()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 9,6 L 0,6 L 0,9 L 9,9 L 9,15 L 12,15 L 12,9 L 21,9 L 21,6 L 12,6 L 12,0 L 9,0 L 9,6 Z",
              gradient("#FFE82739", "#FFCA1A2B"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"GbEng", Rows);
    return image;
}

} // namespace tanvex::common::flags
