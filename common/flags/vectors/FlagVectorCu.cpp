// Cuba: five blue and white stripes with a red triangle at the hoist bearing a white star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Stacks five stripes, each 3 units high, puts the triangle over them and the star over the
// triangle, and returns one shared picture built on the first call.
const FlagImage& flagVectorCu()
{
    using namespace rows;
    // The stripes do not overlap, so their order among themselves is free, but the triangle and
    // then the star must follow. No gradient is given a span here, so moving a shape means editing
    // its path alone.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 3 h -21 Z", gradient("#FF0B389F", "#FF052E8D"), EvenOdd),
        layer("M 0,6 h 21 v 3 h -21 Z", gradient("#FF0B389F", "#FF052E8D"), EvenOdd),
        layer("M 0,3 h 21 v 3 h -21 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 0,12 h 21 v 3 h -21 Z", gradient("#FF0B389F", "#FF052E8D"), EvenOdd),
        layer("M 0,9 h 21 v 3 h -21 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 0,0 l 10,7.5 l -10,7.5 Z", gradient("#FFE12A43", "#FFCD1931"), EvenOdd),
        layer("M 3.5,8.267 l -1.1756,0.851 l 0.4461,-1.381 l -1.1726,-0.8551 l 1.4513,-0.0025 l 0.4508,-1.3795 l "
              "0.4508,1.3795 l 1.4513,0.0025 l -1.1726,0.8551 l 0.4461,1.381 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cu", Rows);
    return image;
}

} // namespace tanvex::common::flags
