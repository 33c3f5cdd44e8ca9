// Honduras: blue, white and blue stripes with five blue stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Stacks three bands of equal height and five stars, then keeps the built image for later calls.
// The stars come after the white band because it would otherwise cover them.
const FlagImage& flagVectorHn()
{
    using namespace rows;
    // The outer stars are mirrored about x 10.5: centres at x 6.5 and 14.5, y 6.5 and 8.5, around
    // the middle one at (10.5, 7.5). Their tips reach from y 5.7929 to 9.2071, inside the white
    // band's 5 to 10.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#0884E6", "#0074D0"), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#0884E6", "#0074D0"), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M10.5 8 L9.7929 8.2071 L10 7.5 L9.7929 6.7929 L10.5 7 L11.2071 6.7929 L11 7.5 L11.2071 8.2071 Z",
              gradient("#0E88E9", "#0074D0"), EvenOdd),
        layer("M14.5 7 L13.7929 7.2071 L14 6.5 L13.7929 5.7929 L14.5 6 L15.2071 5.7929 L15 6.5 L15.2071 7.2071 Z",
              gradient("#0E88E9", "#0074D0"), EvenOdd),
        layer("M14.5 9 L13.7929 9.2071 L14 8.5 L13.7929 7.7929 L14.5 8 L15.2071 7.7929 L15 8.5 L15.2071 9.2071 Z",
              gradient("#0E88E9", "#0074D0"), EvenOdd),
        layer("M6.5 9 L5.7929 9.2071 L6 8.5 L5.7929 7.7929 L6.5 8 L7.2071 7.7929 L7 8.5 L7.2071 9.2071 Z",
              gradient("#0E88E9", "#0074D0"), EvenOdd),
        layer("M6.5 7 L5.7929 7.2071 L6 6.5 L5.7929 5.7929 L6.5 6 L7.2071 5.7929 L7 6.5 L7.2071 7.2071 Z",
              gradient("#0E88E9", "#0074D0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Hn", Rows);
    return image;
}

} // namespace tanvex::common::flags
