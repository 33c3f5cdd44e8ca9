// Guam: a blue field edged red with a red-edged emblem of a beach, a palm and a sail.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints Guam's flag from back to front and hands out one shared image. The rows are fixed at
// compile time, buildFlag turns them into a FlagImage on the first call, and later calls return
// the same object. Row order is the stacking order, so the emblem has to follow the field.
const FlagImage& flagVectorGu()
{
    using namespace rows;
    // The blue field is inset by 1 on each side, from 1 to 20 across and 1 to 14 down, and that
    // inset is what leaves the red edge visible. The red lens spans x 7.5 to 13.5 and the white
    // one x 8 to 13, which gives the emblem its 0.5 rim at the sides. The sky and the sea meet at
    // y 8, and the beach, trunk and sail share the last group.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#DE3149", "#C2273D"), EvenOdd),
        layer("M1.75 1 L19.25 1 A0.75 0.75 0 0 1 20 1.75 L20 13.25 A0.75 0.75 0 0 1 19.25 14 L1.75 14 A0.75 0.75 0 0 "
              "1 1 13.25 L1 1.75 A0.75 0.75 0 0 1 1.75 1 Z",
              gradient("#053B94", "#002E7A"), EvenOdd),
        layer("M10.5 12 C10.5 12 13.5 9.9853 13.5 7.5 C13.5 5.0147 10.5 3 10.5 3 C10.5 3 7.5 5.0147 7.5 7.5 C7.5 "
              "9.9853 10.5 12 10.5 12 Z",
              gradient("#DE3149", "#C2273D"), EvenOdd),
        // Covered by the sky and the sea.
        layer("M10.5 11.5 C10.5 11.5 13 9.5 13 7.5 C13 5.5 10.5 3.5 10.5 3.5 C10.5 3.5 8 5.5 8 7.5 C8 9.5 10.5 11.5 "
              "10.5 11.5 Z",
              gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        groupBegins,
        layer("M8 3 h5 v5 h-5 Z", gradient("#81C1F3", "#6AB1E9"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M10.5 7.1 l-0.8817 0.6135 l0.311 -1.0281 l-0.856 -0.6489 l1.0739 -0.0219 l0.3527 -1.0146 l0.3527 "
              "1.0146 l1.0739 0.0219 l-0.856 0.6489 l0.311 1.0281 Z",
              gradient("#27A07E", "#1F9171"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M8 8 h5 v4 h-5 Z", gradient("#1E8CE8", "#107FDC"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M8 9 C8 9 9.5904 10.5 10 10.5 C10.4882 10.5 10.4958 9.7767 11 9.5 C11.7941 9.0641 13 9 13 9 L13 12 L8 "
              "12 L8 9 Z",
              gradient("#FFF048", "#FFEF36"), EvenOdd),
        // The palm's trunk.
        layer("M10.7493 6.5181 C10.736 6.7015 10.6616 7.2522 10.6699 7.5939 C10.6783 7.9356 10.5873 8.1098 10.7673 "
              "8.4265 C10.9473 8.7431 11.5184 9.1649 11.6768 9.3232 C11.7744 9.4209 11.7744 9.5791 11.6768 9.6768 "
              "C11.5791 9.7744 11.4209 9.7744 11.3232 9.6768 C11.1649 9.5184 10.5127 8.9902 10.3327 8.6735 C10.1527 "
              "8.3569 10.1784 7.9478 10.1701 7.6061 C10.1617 7.2644 10.2373 6.6652 10.2507 6.4819 C10.2607 6.3442 "
              "10.3804 6.2406 10.5181 6.2507 C10.6558 6.2607 10.7594 6.3804 10.7493 6.5181 Z",
              gradient("#8F5715", "#7A480D", spanY(6.2374, 9.7856, 10.9794)), NonZero),
        layer("M9 7.5 L10 9 L9 9 Z", solid("#FFFFFF"), EvenOdd),
        groupEnds,
    };
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const FlagImage image = buildFlag(u"Gu", Rows);
    return image;
}

} // namespace tanvex::common::flags
