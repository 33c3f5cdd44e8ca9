// Greenland: white over red, with a disc of the opposite colours.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGl()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Covered exactly by the next layer.
        layer("M0 0 h21 v8 h-21 Z", solid("#000000"), EvenOdd),
        layer("M0 0 h21 v8 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M3 8 L0 8 L0 15 L21 15 L21 8 L11 8 C11 5.7909 9.2091 4 7 4 C4.7909 4 3 5.7909 3 8 Z",
              gradient("#E82245", "#CC1838"), EvenOdd),
        layer("M3 8 C3 10.2091 4.7909 12 7 12 C9.2091 12 11 10.2091 11 8 L3 8 Z", gradient("#FFFFFF", "#F0F0F0"),
              EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gl", Rows);
    return image;
}

} // namespace tanvex::common::flags
