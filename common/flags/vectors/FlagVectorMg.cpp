// Madagascar: a white band at the hoist beside a red band over a green band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 7 h21 v8 h-21 Z", gradient("#149047", "#0F7E3D", spanY(7, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v7 h-21 Z", gradient("#F84F4B", "#FA3F3B", spanY(0, 7, 10.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 3.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mg", Rows);
    return image;
}

} // namespace tanvex::common::flags
