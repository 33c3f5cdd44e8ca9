// Italy: three vertical bands, green, white and red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorIt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // The red band starts at x 10; the white band, drawn after it, covers it up to x 14.
        layer("M10 0 h11 v15 h-11 Z", gradient("#E43D4C", "#CC2E3C", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#1BB65D", "#139149", spanY(0, 15, 3.5)), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"It", Rows);
    return image;
}

} // namespace tanvex::common::flags
