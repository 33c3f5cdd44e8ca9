// Chile: a white band over a red band with a blue square and a white star at the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCl()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // The bands meet at y 7, not at half the height.
        layer("M 0,7 h 21 v 8 h -21 Z", gradient("#FFEA3B2E", "#FFD52B1E"), EvenOdd),
        layer("M 0,0 h 21 v 7 h -21 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 0,0 h 7 v 7 h -7 Z", gradient("#FF0B48C2", "#FF0239A7"), EvenOdd),
        layer("M 3.5,4.28 l -1.1756,0.838 l 0.4337,-1.377 l -1.1603,-0.8591 l 1.4436,-0.013 l 0.4585,-1.369 l "
              "0.4585,1.369 l 1.4436,0.013 l -1.1603,0.8591 l 0.4337,1.377 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cl", Rows);
    return image;
}

} // namespace tanvex::common::flags
