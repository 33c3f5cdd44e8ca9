// Poland: a white band over a red band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPl()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0 7 h 21 v 8 h -21 Z", gradient("#EB2A50", "#DA1B40", spanY(7, 15, 10.5)), EvenOdd),
        layer("M 0 0 h 21 v 7 h -21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 7, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Pl", Rows);
    return image;
}

} // namespace tanvex::common::flags
