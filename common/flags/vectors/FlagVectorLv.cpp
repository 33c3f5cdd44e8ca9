// Latvia: two dark-red bands with a narrow white band between them.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLv()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v6 h-21 Z", gradient("#B9414B", "#9D323B", spanY(0, 6, 10.5)), EvenOdd),
        layer("M0 9 h21 v6 h-21 Z", gradient("#B9414B", "#9D323B", spanY(9, 15, 10.5)), EvenOdd),
        layer("M0 6 h21 v3 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(6, 9, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Lv", Rows);
    return image;
}

} // namespace tanvex::common::flags
