// Laos: a blue band between two red bands, with a white disc in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 4 h21 v7 h-21 Z", gradient("#073A88", "#032A67", spanY(4, 11, 10.5)), EvenOdd),
        layer("M0 0 h21 v4 h-21 Z", gradient("#E2273E", "#CC162C", spanY(0, 4, 10.5)), EvenOdd),
        layer("M0 11 h21 v4 h-21 Z", gradient("#E2273E", "#CC162C", spanY(11, 15, 10.5)), EvenOdd),
        layer("M10.5 7.5 m-2.5 0 a2.5 2.5 0 1 1 5 0 a2.5 2.5 0 1 1 -5 0",
              gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"La", Rows);
    return image;
}

} // namespace tanvex::common::flags
