// Indonesia: a red band over a white band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorId()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // The bands meet at y 8, not at half the height.
        layer("M0 0 h21 v8 h-21 Z", gradient("#E12237", "#CE1126"), EvenOdd),
        layer("M0 8 h21 v7 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Id", Rows);
    return image;
}

} // namespace tanvex::common::flags
