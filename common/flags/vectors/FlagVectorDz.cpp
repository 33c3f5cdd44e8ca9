// Algeria: green and white halves with a red crescent and star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Sets two upright bands side by side, then draws the star and the crescent across them, and
// returns the single picture built on the first call.
const FlagImage& flagVectorDz()
{
    using namespace rows;
    // The bands meet at x 11, not at the middle, 10.5. The crescent is one closed outline, not a
    // disc with a hole: the outer curve reaches x 6, the inner one x 7.5684, and they join in tips
    // at y 4.214 and 10.786, each 3.286 from y 7.5. It crosses x 11, so both bands must come
    // first.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 11 v 15 h -11 Z", gradient("#FF048345", "#FF04753E"), EvenOdd),
        layer("M 11,0 h 10 v 15 h -10 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 13,8.28 l -1.1756,0.838 l 0.4337,-1.377 l -1.1603,-0.8591 l 1.4436,-0.013 l 0.4585,-1.369 l "
              "0.4585,1.369 l 1.4436,0.013 l -1.1603,0.8591 l 0.4337,1.377 Z",
              gradient("#FFE81B42", "#FFD20F34"), EvenOdd),
        layer("M 13.26,4.214 C 12.4889,3.461 11.4527,3 10.3132,3 C 7.9311,3 6,5.0147 6,7.5 C 6,9.9853 7.9311,12 "
              "10.3132,12 C 11.4527,12 12.4889,11.539 13.26,10.786 C 12.7282,11.0392 12.1266,11.1818 11.4895,11.1818 C "
              "9.3239,11.1818 7.5684,9.5334 7.5684,7.5 C 7.5684,5.4666 9.3239,3.8182 11.4895,3.8182 C 12.1266,3.8182 "
              "12.7282,3.9608 13.26,4.214 L 13.26,4.214 Z",
              gradient("#FFE81B42", "#FFD20F34"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Dz", Rows);
    return image;
}

} // namespace tanvex::common::flags
