// Ireland: three vertical bands, green, white and orange.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds Ireland's flag once and returns the same image afterwards.
const FlagImage& flagVectorIe()
{
    using namespace rows;
    // The orange band starts at x 10, so the white one must follow it to cover x 10 to 14 and
    // leave equal thirds.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#FF8515", "#FF7A00"), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#07BB59", "#029C48"), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ie", Rows);
    return image;
}

} // namespace tanvex::common::flags
