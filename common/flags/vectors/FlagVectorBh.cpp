// Bahrain: a red field with a white band at the hoist whose fly-side edge is serrated.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBh()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#E7243B", "#CC162C", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 15 l7.5 0 l-1.5 -1 l1.5 -1 l-1.5 -1 l1.5 -1 l-1.5 -1 l1.5 -1 l-1.5 -1 l1.5 -1 l-1.5 -1 l1.5 -1 "
              "l-1.5 -1 l1.5 -1 l-1.5 -1 l1.5 -1 l-1.5 -1 l-6 0 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 3.75)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bh", Rows);
    return image;
}

} // namespace tanvex::common::flags
