// Malta: a white hoist half and a red fly half with a grey cross, darker edging and a dark disc in the upper
// hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M11 0 h10 v15 h-10 Z", gradient("#DE233C", "#CD1931", spanY(0, 15, 16)), EvenOdd),
        layer("M0 0 h11 v15 h-11 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 5.5)), EvenOdd),
        layer("M 4 3 L 4 2 L 3 2 L 3 3 L 2 3 L 2 4 L 3 4 L 3 5 L 4 5 L 4 4 L 5 4 L 5 3 L 4 3 Z", solid("#CCCCCD"),
              EvenOdd),
        // The edging paints only its stroke, 0.5 wide, round the cross grown by 0.25.
        layer("M 4.25 2.75 L 5.25 2.75 L 5.25 4.25 L 4.25 4.25 L 4.25 5.25 L 2.75 5.25 L 2.75 4.25 L 1.75 4.25 "
              "L 1.75 2.75 L 2.75 2.75 L 2.75 1.75 L 4.25 1.75 L 4.25 2.75 Z",
              solid("#00000000"), EvenOdd, stroke("#7B716A", 0.5), 0.66),
        layer("M 3.5 3.5 m -1 0 a 1 1 0 1 1 2 0 a 1 1 0 1 1 -2 0", solid("#7B716A"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mt", Rows);
    return image;
}

} // namespace tanvex::common::flags
