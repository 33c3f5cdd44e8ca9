// India: saffron, white and green bands with the blue wheel.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Lays the wheel over three equal bands and returns an image built on the first call.
const FlagImage& flagVectorIn()
{
    using namespace rows;
    // The wheel's parts share the centre (10.5, 7.5): a disc of radius 1.5, a ring from 1.5 to 2
    // and a hub of radius 1. The ring is filled by the NonZero rule, so reversing either circle
    // would fill its hole.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#FFA44A", "#FF9934"), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#1A9F0B", "#138806"), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M9 7.5 a1.5 1.5 0 1 0 3 0 a1.5 1.5 0 1 0 -3 0 Z", solid("#181A93"), EvenOdd, 0.15),
        // Two circles wound against each other: a ring.
        layer("M10.5 9.5 C9.3954 9.5 8.5 8.6046 8.5 7.5 C8.5 6.3954 9.3954 5.5 10.5 5.5 C11.6046 5.5 12.5 6.3954 12.5 "
              "7.5 C12.5 8.6046 11.6046 9.5 10.5 9.5 Z M10.5 9 C11.3284 9 12 8.3284 12 7.5 C12 6.6716 11.3284 6 10.5 6 "
              "C9.6716 6 9 6.6716 9 7.5 C9 8.3284 9.6716 9 10.5 9 Z",
              solid("#181A93"), NonZero),
        layer("M9.5 7.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", solid("#181A93"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"In", Rows);
    return image;
}

} // namespace tanvex::common::flags
