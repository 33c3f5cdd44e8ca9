// Dominican Republic: a white cross dividing blue and red quarters, with an emblem.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Fills the four corners and the cross as shapes that meet edge to edge, then builds the emblem
// over the crossing from a faint red shape, a blue disc and a green ring open at the top. Later
// rows cover earlier ones, so the emblem's order matters. The picture is made on the first call
// and shared after that.
const FlagImage& flagVectorDo()
{
    using namespace rows;
    // The disc is drawn as two half-turn arcs from its left edge, because an arc that ends where
    // it starts draws nothing. The ring runs from radius 1 to 1.5 around 10.5,7.5 and so begins
    // where the disc ends. Having its outline twice gives a winding count of 2, which non-zero
    // fills, whereas even-odd would leave it empty.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 9 v 6 h -9 Z", gradient("#FF083D7A", "#FF032F61"), EvenOdd),
        layer("M 12,9 h 9 v 6 h -9 Z", gradient("#FF083D7A", "#FF032F61"), EvenOdd),
        layer("M 0,9 h 9 v 6 h -9 Z", gradient("#FFDF1E35", "#FFCC162C"), EvenOdd),
        layer("M 12,0 h 9 v 6 h -9 Z", gradient("#FFDF1E35", "#FFCC162C"), EvenOdd),
        layer("M 9,6 L 0,6 L 0,9 L 9,9 L 9,15 L 12,15 L 12,9 L 21,9 L 21,6 L 12,6 L 12,0 L 9,0 L 9,6 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        // Not closed: filling closes it with the chord across the top.
        layer("M 9.4393,6.4393 C 8.8536,7.0251 8.8536,7.9749 9.4393,8.5607 C 10.0251,9.1464 10.9749,9.1464 "
              "11.5607,8.5607 L 11.5607,8.5607 C 12.1464,7.9749 12.1464,7.0251 11.5607,6.4393",
              solid("#FFC93127"), EvenOdd, 0.2),
        layer("M 10.5,7.5 m -1,0 a 1,1 0 1 1 2,0 a 1,1 0 1 1 -2,0", solid("#FF042F60"), EvenOdd),
        // The same ring twice, wound alike: the non-zero rule fills it as one.
        layer("M 11.5607,8.5607 C 10.9749,9.1464 10.0251,9.1464 9.4393,8.5607 C 8.8536,7.9749 8.8536,7.0251 "
              "9.4393,6.4393 L 9.7929,6.7929 C 9.4024,7.1834 9.4024,7.8166 9.7929,8.2071 C 10.1834,8.5976 "
              "10.8166,8.5976 11.2071,8.2071 C 11.5976,7.8166 11.5976,7.1834 11.2071,6.7929 L 11.5607,6.4393 C "
              "12.1464,7.0251 12.1464,7.9749 11.5607,8.5607 Z M 11.5607,8.5607 C 10.9749,9.1464 10.0251,9.1464 "
              "9.4393,8.5607 C 8.8536,7.9749 8.8536,7.0251 9.4393,6.4393 L 9.7929,6.7929 C 9.4024,7.1834 9.4024,7.8166 "
              "9.7929,8.2071 C 10.1834,8.5976 10.8166,8.5976 11.2071,8.2071 C 11.5976,7.8166 11.5976,7.1834 "
              "11.2071,6.7929 L 11.5607,6.4393 C 12.1464,7.0251 12.1464,7.9749 11.5607,8.5607 Z ",
              solid("#FF0F6D1A"), NonZero),
    };
    static const FlagImage image = buildFlag(u"Do", Rows);
    return image;
}

} // namespace tanvex::common::flags
