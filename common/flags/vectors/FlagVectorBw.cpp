// Botswana: light blue bands at the top and bottom and a white band carrying a black stripe.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBw()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#8BBDEA", "#78ABDA", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#8BBDEA", "#78ABDA", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M0 6 h21 v3 h-21 Z", gradient("#262626", "#0D0D0D", spanY(6, 9, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bw", Rows);
    return image;
}

} // namespace tanvex::common::flags
