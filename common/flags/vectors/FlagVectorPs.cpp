// Palestine: black, white and green bands with a red triangle at the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPs()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10 h21 v5 h-21 Z", gradient("#20934F", "#197940", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#262626", "#0D0D0D", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 0 0 l 10 7.5 l -10 7.5 Z", gradient("#E62539", "#CA1A2C", spanY(0, 15, 5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ps", Rows);
    return image;
}

} // namespace tanvex::common::flags
