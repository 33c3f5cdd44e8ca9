// Cocos (Keeling) Islands: a green field, a yellow disc with a palm, a crescent and five stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds the flag picture once, on the first call, and hands back a reference to that same picture
// from then on. The rows are painted in order, later ones over earlier ones, so the green field
// has to come before the gold shapes. Each gold shape carries its own gradient span in absolute
// coordinates, so the path and the span have to be edited together.
const FlagImage& flagVectorCc()
{
    using namespace rows;
    // In the four larger stars the M point is the lower notch, half a unit below the centre. The
    // first starts at y 13, its lower tips are at 13 + 0.2071 = 13.2071 and its upper ones at
    // 11.7929, which are the ends given to spanY, with x 16 as the middle. Moving the star means
    // changing all of these.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#229716", "#1C7E12", spanY(0, 15, 10.5)), EvenOdd),
        // The disc with the palm cut out of it.
        layer("M4 6 C2.8954 6 2 5.1046 2 4 C2 2.8954 2.8954 2 4 2 C5.1046 2 6 2.8954 6 4 C6 5.1046 5.1046 6 4 6 Z M4 "
              "4 C4.2082 4 3.8399 5.0544 4 5 C4.2646 4.91 5 3.672 5 3.5 C5 3.2239 4.5523 3 4 3 C3.4477 3 3 3.2239 3 "
              "3.5 C3 3.7761 3.4477 4 4 4 Z",
              gradient("#FFE244", "#FFDF32", spanY(2, 6, 4)), EvenOdd),
        layer("M16 13 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 0.7071 "
              "l0.2071 0.7071 Z",
              gradient("#FFE244", "#FFDF32", spanY(11.7929, 13.2071, 16)), EvenOdd),
        layer("M16 3.5 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 "
              "0.7071 l0.2071 0.7071 Z",
              gradient("#FFE244", "#FFDF32", spanY(2.2929, 3.7071, 16)), EvenOdd),
        layer("M19 6.5 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 "
              "0.7071 l0.2071 0.7071 Z",
              gradient("#FFE244", "#FFDF32", spanY(5.2929, 6.7071, 19)), EvenOdd),
        layer("M14 7.5 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 "
              "0.7071 l0.2071 0.7071 Z",
              gradient("#FFE244", "#FFDF32", spanY(6.2929, 7.7071, 14)), EvenOdd),
        layer("M17.5 8.75 l-0.3536 0.1036 l0.1036 -0.3536 l-0.1036 -0.3536 l0.3536 0.1036 l0.3536 -0.1036 l-0.1036 "
              "0.3536 l0.1036 0.3536 Z",
              gradient("#FFE244", "#FFDF32", spanY(8.1464, 8.8536, 17.5)), EvenOdd),
        layer("M12.0614 5.5474 C11.6335 5.2049 11.0907 5 10.5 5 C9.1193 5 8 6.1193 8 7.5 C8 8.8807 9.1193 10 10.5 10 "
              "C11.0907 10 11.6335 9.7951 12.0614 9.4526 C11.8347 9.5371 11.5894 9.5833 11.3333 9.5833 C10.1827 9.5833 "
              "9.25 8.6506 9.25 7.5 C9.25 6.3494 10.1827 5.4167 11.3333 5.4167 C11.5894 5.4167 11.8347 5.4629 12.0614 "
              "5.5474 L12.0614 5.5474 Z",
              gradient("#FFE244", "#FFDF32", spanY(5, 10, 10.030701)), EvenOdd),
    };
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const FlagImage image = buildFlag(u"Cc", Rows);
    return image;
}

} // namespace tanvex::common::flags
