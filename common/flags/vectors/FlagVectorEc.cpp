// Ecuador: yellow, blue and red bands with an emblem in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints three bands and then an emblem made of a notched yellow disc, a light blue triangle
// standing in the notch and a brown winged shape above. The picture is built on the first call and
// reused.
const FlagImage& flagVectorEc()
{
    using namespace rows;
    // The disc has radius 2 around 10.5,7.6, and its outline dips to y 8.1 instead of closing over
    // the top. The triangle's base is at y 8, so a gap of 0.1 shows the blue band, and its tip at
    // y 5.5 rises above the notch, which opens at y 6.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,7 h 21 v 4 h -21 Z", gradient("#FF0748AE", "#FF003993"), EvenOdd),
        layer("M 0,11 h 21 v 4 h -21 Z", gradient("#FFDE2035", "#FFCE1126"), EvenOdd),
        layer("M 0,0 h 21 v 7 h -21 Z", gradient("#FFFFD935", "#FFFDD216"), EvenOdd),
        layer("M 9.3,6 C 8.8142,6.3649 8.5,6.9458 8.5,7.6001 C 8.5,8.7047 9.3954,9.6001 10.5,9.6001 C 11.6046,9.6001 "
              "12.5,8.7047 12.5,7.6001 C 12.5,6.9458 12.1858,6.3649 11.7,6 L 11,8.1001 L 10,8.1001 L 9.3,6 Z",
              gradient("#FFFBDC44", "#FFFFDC32"), EvenOdd),
        layer("M 10.5,5.5 l 0.5,2.5 l -1,0 Z", solid("#FF5FC0DC"), EvenOdd),
        layer("M 9.6768,3.8232 C 9.6098,3.7563 9.5108,3.7329 9.4209,3.7628 L 7.9209,4.2628 C 7.79,4.3065 "
              "7.7192,4.4481 7.7628,4.5791 C 7.8065,4.71 7.9481,4.7808 8.0791,4.7372 L 9.4325,4.286 L 10.3232,5.1768 C "
              "10.4209,5.2744 10.5791,5.2744 10.6768,5.1768 L 11.5675,4.286 L 12.9209,4.7372 C 13.0519,4.7808 "
              "13.1935,4.71 13.2372,4.5791 C 13.2808,4.4481 13.21,4.3065 13.0791,4.2628 L 11.5791,3.7628 C "
              "11.4892,3.7329 11.3902,3.7563 11.3232,3.8232 L 10.5,4.6464 L 9.6768,3.8232 Z",
              solid("#FF3F2821"), NonZero, 0.66, 0.66),
    };
    static const FlagImage image = buildFlag(u"Ec", Rows);
    return image;
}

} // namespace tanvex::common::flags
