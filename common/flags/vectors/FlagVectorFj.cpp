// Fiji: a light blue field with the Union Jack in the canton and a shield in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorFj()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 15 h -21 Z", gradient("#FF79CFF6", "#FF68BFE6"), EvenOdd),
        layer("M 0,0 h 9 v 7 h -9 Z", gradient("#FF042C90", "#FF00247E"), EvenOdd),
        layer("M 13,7.5 L 13,4 L 18,4 L 18,7.5 C 18,10 15.5,11 15.5,11 C 15.5,11 13,10 13,7.5 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        groupBegins,
        layer("M 14,6.5 C 13.7239,6.5 13.5,6.2761 13.5,6 C 13.5,5.7239 13.7239,5.5 14,5.5 C 14.2761,5.5 14.5,5.7239 "
              "14.5,6 C 14.5,6.2761 14.2761,6.5 14,6.5 Z M 17,6.5 C 16.7239,6.5 16.5,6.2761 16.5,6 C 16.5,5.7239 "
              "16.7239,5.5 17,5.5 C 17.2761,5.5 17.5,5.7239 17.5,6 C 17.5,6.2761 17.2761,6.5 17,6.5 Z",
              solid("#FF2A915C"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 13,4 l 5,0 l 0,1 l -2,0 l 0,2 l 2,0 l 0,1 l -2,0 l 0,3 l -1,0 l 0,-3 l -2,0 l 0,-1 l 2,0 l 0,-2 l "
              "-2,0 Z",
              gradient("#FFEB1D43", "#FFD21034"), EvenOdd),
        layer("M 3.5,3 L 0,0 L 0.5,0 L 4,2.5 L 5,2.5 L 9,0 L 9,0.25 C 9,0.3881 8.9135,0.5618 8.7915,0.6489 L 5.5,3 L "
              "5.5,4 L 8.8118,6.8387 C 8.9158,6.9278 8.884,7 8.75,7 L 8.75,7 C 8.6119,7 8.4135,6.9382 8.2915,6.8511 L "
              "5,4.5 L 4,4.5 L 0,7 L 0,6.5 L 3.5,4 L 3.5,3 Z",
              gradient("#FFDB1E36", "#FFD51931"), EvenOdd),
        // Only its stroke shows: a white line 0.5 wide.
        layer("M 3.25,3.115 L -0.6758,-0.25 L 0.5,-0.25 L 0.6453,-0.2034 L 4.0801,2.25 L 4.9283,2.25 L 9.25,-0.4511 L "
              "9.25,0.25 C 9.25,0.4717 9.1221,0.72 8.9369,0.8523 L 5.75,3.1287 L 5.75,3.885 L 8.9745,6.6489 C "
              "9.257,6.891 9.1132,7.25 8.75,7.25 C 8.5569,7.25 8.3082,7.1702 8.1462,7.0545 L 4.9199,4.75 L 4.0717,4.75 "
              "L -0.25,7.4511 L -0.25,6.3713 L 3.25,3.8713 L 3.25,3.115 Z",
              solid("#00000000"), EvenOdd, stroke("#FFFFFFFF", 0.5)),
        layer("M 0,2.5 L 0,4.5 L 3.5,4.5 L 3.5,7.0046 C 3.5,7.2782 3.714,7.5 4.0047,7.5 L 4.9953,7.5 C 5.274,7.5 "
              "5.5,7.2842 5.5,7.0046 L 5.5,4.5 L 9.0095,4.5 C 9.2804,4.5 9.5,4.286 9.5,3.9953 L 9.5,3.0047 C 9.5,2.726 "
              "9.2849,2.5 9.0095,2.5 L 5.5,2.5 L 5.5,0 L 3.5,0 L 3.5,2.5 L 0,2.5 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 0,3 l 4,0 l 0,-0.5 l 0,-2.5 l 1,0 l 0,2.5 l 0,0.5 l 4,0 l 0,1 l -4,0 l 0,0.5 l 0,2.5 l -1,0 l 0,-2.5 "
              "l 0,-0.5 l -4,0 Z",
              gradient("#FFDB1E36", "#FFD51931"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Fj", Rows);
    return image;
}

} // namespace tanvex::common::flags
