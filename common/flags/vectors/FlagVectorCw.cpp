// Curaçao: a blue field with a yellow stripe below the middle and two white stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Covers the whole area in blue, adds the stripe and both stars on top, and returns the one
// picture built on the first call.
const FlagImage& flagVectorCw()
{
    using namespace rows;
    // The small star is the large one at three quarters of the size: its first step is 0.8817
    // across against 1.1756. Neither reaches the stripe at y 10, so only the field has to come
    // first.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 15 h -21 Z", gradient("#FF0543A8", "#FF00307D"), EvenOdd),
        layer("M 0,10 h 21 v 2 h -21 Z", gradient("#FFFCC747", "#FFFEC539"), EvenOdd),
        layer("M 6.5,6.267 l -1.1756,0.851 l 0.4461,-1.381 l -1.1726,-0.8551 l 1.4513,-0.0025 l 0.4508,-1.3795 l "
              "0.4508,1.3795 l 1.4513,0.0025 l -1.1726,0.8551 l 0.4461,1.381 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 3,3.5753 l -0.8817,0.6383 l 0.3346,-1.0358 l -0.8795,-0.6413 l 1.0885,-0.0019 l 0.3381,-1.0346 l "
              "0.3381,1.0346 l 1.0885,0.0019 l -0.8795,0.6413 l 0.3346,1.0358 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cw", Rows);
    return image;
}

} // namespace tanvex::common::flags
