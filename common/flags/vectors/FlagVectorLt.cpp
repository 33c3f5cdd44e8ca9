// Lithuania: yellow, green and red bands.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 5 h21 v5 h-21 Z", gradient("#118357", "#0B6A45", spanY(5, 10, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#D8343D", "#C02A32", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#FEC34B", "#FCB931", spanY(0, 5, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Lt", Rows);
    return image;
}

} // namespace tanvex::common::flags
