// United Arab Emirates: green, white and black bands beside a red band at the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M6 0 h15 v5 h-15 Z", gradient("#12833B", "#0D7332", spanY(0, 5, 13.5)), EvenOdd),
        layer("M6 10 h15 v5 h-15 Z", gradient("#262626", "#0D0D0D", spanY(10, 15, 13.5)), EvenOdd),
        layer("M6 5 h15 v5 h-15 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 13.5)), EvenOdd),
        layer("M0 0 h6 v15 h-6 Z", gradient("#FF323E", "#FD0D1B", spanY(0, 15, 3)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ae", Rows);
    return image;
}

} // namespace tanvex::common::flags
