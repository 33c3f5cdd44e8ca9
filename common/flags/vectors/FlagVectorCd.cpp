// Democratic Republic of the Congo: a sky-blue field, a red band edged yellow and a yellow star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints a band that is a wide yellow strip under a narrower red one, so the yellow edges are
// simply what the red leaves uncovered. The picture is built on the first call and shared by later
// ones.
const FlagImage& flagVectorCd()
{
    using namespace rows;
    // The yellow strip is 6 units across (2.7239 by 5.346) and the red 4 (1.816 by 3.564), which
    // leaves about 1 on each side. Swapping the two rows would hide the red.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0.0038 0.0026 h21 v15 h-21 Z", gradient("#158AFF", "#007FFF", spanY(0.0026, 15.0026, 10.503799)),
              EvenOdd),
        layer("M24.2731 3.906 l-25.8392 13.1657 l-2.7239 -5.346 l25.8392 -13.1657 Z", solid("#FDD216"), EvenOdd),
        layer("M24.095 2.833 l-25.8392 13.1657 l-1.816 -3.564 l25.8392 -13.1657 Z",
              gradient("#CE1120", "#E11B2B", spanY(-0.73099995, 15.9987, 10.2674)), EvenOdd),
        layer("M3.5038 4.4776 l-1.4695 1.0475 l0.5422 -1.7213 l-1.4504 -1.0738 l1.8046 -0.0162 l0.5731 -1.7112 "
              "l0.5731 1.7112 l1.8046 0.0162 l-1.4504 1.0738 l0.5422 1.7213 Z",
              solid("#FDD216"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cd", Rows);
    return image;
}

} // namespace tanvex::common::flags
