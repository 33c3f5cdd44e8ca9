// Saint Lucia: a light-blue field with a white, a black and a yellow triangle on one base line.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLc()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#86D7FF", "#6BCDFE", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 10.5 2 l 4.5 11 l -9 0 Z", gradient("#FFFFFF", "#F0F0F0", spanY(2, 13, 10.5)), EvenOdd),
        layer("M 10.5 4 l 3.5 9 l -7 0 Z", gradient("#262626", "#0D0D0D", spanY(4, 13, 10.5)), EvenOdd),
        layer("M 10.5 7 l 4.5 6 l -9 0 Z", gradient("#FFDA57", "#FCD036", spanY(7, 13, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Lc", Rows);
    return image;
}

} // namespace tanvex::common::flags
