// Portugal: a red field with a green band at the hoist and, on the band's edge, a yellow ring round a white
// shield with a small blue inner shield.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FFFF2936", "#FFFD0D1B"), EvenOdd),
        layer("M0 0h8v15h-8Z", gradient("#FF128415", "#FF0A650C"), EvenOdd),
        // Two circles of opposite winding: the non-zero rule leaves the disc inside the ring open.
        layer("M8 9.5C9.1046 9.5 10 8.6046 10 7.5C10 6.3954 9.1046 5.5 8 5.5C6.8954 5.5 6 6.3954 6 7.5"
              "C6 8.6046 6.8954 9.5 8 9.5ZM8 10.5C6.3431 10.5 5 9.1569 5 7.5C5 5.8431 6.3431 4.5 8 4.5"
              "C9.6569 4.5 11 5.8431 11 7.5C11 9.1569 9.6569 10.5 8 10.5Z",
              gradient("#FFFAF94F", "#FFF8F736"), NonZero),
        layer("M7 6.2558C7 6.1145 7.1075 6 7.2452 6L8.7548 6C8.8902 6 9 6.1139 9 6.2558L9 8.001C9 8.5528 8.5561 9 8 9"
              "C7.4477 9 7 8.5573 7 8.001L7 6.2558Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M8 8C8.2761 8 8.5 7.2761 8.5 7C8.5 6.7239 8.2761 6.5 8 6.5C7.7239 6.5 7.5 6.7239 7.5 7"
              "C7.5 7.2761 7.7239 8 8 8Z",
              gradient("#FF1D50B5", "#FF15439D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Pt", Rows);
    return image;
}

} // namespace tanvex::common::flags
