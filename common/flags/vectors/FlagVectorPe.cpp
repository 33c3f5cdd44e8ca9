// Peru: red, white and red vertical bands.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#E82438", "#D7172B", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#E82438", "#D7172B", spanY(0, 15, 3.5)), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Pe", Rows);
    return image;
}

} // namespace tanvex::common::flags
