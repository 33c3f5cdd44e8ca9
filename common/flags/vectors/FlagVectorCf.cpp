// Central African Republic: blue, white, green and yellow stripes crossed by a red band, and a star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Lays four stripes edge to edge, then the upright red band over them, then the star, and keeps
// the finished picture for every later call.
const FlagImage& flagVectorCf()
{
    using namespace rows;
    // The stripes fill y 0 to 4, 4 to 7, 7 to 11 and 11 to 15 without overlap, so only the red
    // band depends on coming after them. The star spans y 0.5 to 3.2135, inside the blue stripe.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v4 h-21 Z", gradient("#083D96", "#053380", spanY(0, 4, 10.5)), EvenOdd),
        layer("M0 7 h21 v4 h-21 Z", gradient("#37AE39", "#2E9630", spanY(7, 11, 10.5)), EvenOdd),
        layer("M0 11 h21 v4 h-21 Z", gradient("#FFD13F", "#FFCD2F", spanY(11, 15, 10.5)), EvenOdd),
        layer("M0 4 h21 v3 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(4, 7, 10.5)), EvenOdd),
        layer("M8 0 h5 v15 h-5 Z", gradient("#E42346", "#D01739", spanY(0, 15, 10.5)), EvenOdd),
        layer("M3.5 2.585 l-0.8817 0.6285 l0.3253 -1.0328 l-0.8702 -0.6443 l1.0827 -0.0097 l0.3439 -1.0267 l0.3439 "
              "1.0267 l1.0827 0.0097 l-0.8702 0.6443 l0.3253 1.0328 Z",
              gradient("#FFD03B", "#FFCD2F", spanY(0.5, 3.2135, 3.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cf", Rows);
    return image;
}

} // namespace tanvex::common::flags
