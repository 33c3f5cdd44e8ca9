// Spain: red, yellow and red bands, the yellow one twice as high, with the arms towards the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints bands 4, 7 and 4 units high, then the arms within the middle one: a shield, a pillar on
// each side and a crown above. The one picture is built on the first call.
const FlagImage& flagVectorEs()
{
    using namespace rows;
    // The shield's frame is two outlines wound against each other, so non-zero leaves the inside
    // open to the yellow. The pale strip must come before it: the strip runs to x 6.5, but the
    // opening ends at 6.2066 at y 7, and the frame covers the rest. The pillars, x 3 to 4 and 7 to
    // 8, mirror each other about x 5.5.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 4 h -21 Z", gradient("#FFDD172C", "#FFC60B1F"), EvenOdd),
        layer("M 0,11 h 21 v 4 h -21 Z", gradient("#FFDD172C", "#FFC60B1F"), EvenOdd),
        layer("M 0,4 h 21 v 7 h -21 Z", gradient("#FFFFD133", "#FFFFC500"), EvenOdd),
        layer("M 5.5,7 l 1,0 l 0,0.5 l -1,0 Z", solid("#FFFFEDB1"), EvenOdd),
        layer("M 4.915,8.4595 C 4.9397,8.755 5.2061,9 5.5,9 C 5.7943,9 6.0604,8.7539 6.085,8.4595 L 6.2066,7 L "
              "4.7934,7 L 4.915,8.4595 Z M 4.2913,6.9954 C 4.2685,6.7218 4.4807,6.5 4.7559,6.5 L 6.2441,6.5 C "
              "6.5235,6.5 6.732,6.7158 6.7087,6.9954 L 6.5832,8.501 C 6.5373,9.0528 6.0561,9.5 5.5,9.5 C 4.9477,9.5 "
              "4.4631,9.0573 4.4168,8.501 L 4.2913,6.9954 Z",
              solid("#FFA41517"), NonZero),
        layer("M 4.5,7.5 l 2,0 l 0,0.5 l -0.5,0 l -0.5,1 l -0.5,-1 l -0.5,0 Z", solid("#FFA41517"), EvenOdd),
        layer("M 3,6 h 1 v 3.5 h -1 Z", solid("#FFA41517"), EvenOdd),
        layer("M 7,6 h 1 v 3.5 h -1 Z", solid("#FFA41517"), EvenOdd),
        layer("M 4.5,5.5 C 4.5,5.2239 4.714,5 5.0047,5 L 5.9953,5 C 6.274,5 6.5,5.2319 6.5,5.5 L 6.5,5.7477 C "
              "6.5,5.887 6.3925,6 6.2548,6 L 4.7452,6 C 4.6098,6 4.5,5.893 4.5,5.7477 L 4.5,5.5 Z",
              solid("#FFA41517"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Es", Rows);
    return image;
}

} // namespace tanvex::common::flags
