// Egypt: red, white and black bands with a golden eagle in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints three equal bands and then the eagle in two passes, a faint full silhouette and a strong
// one with openings over it. The faint pass has to come first, as it is what tints the openings.
// The finished picture is kept and returned by every later call.
const FlagImage& flagVectorEg()
{
    using namespace rows;
    // The openings depend on direction, because the strong eagle uses the non-zero rule. Its
    // outline runs clockwise on screen and counts 1, the three pieces run the other way and count
    // -1, and the sum of 0 leaves them unpainted. Turning a piece round would make 2 and fill it.
    // Both silhouettes share the extent x 8 to 13 and y 6 to 9, so they have to be moved together.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 5 h -21 Z", gradient("#FFE41D33", "#FFCE1126"), EvenOdd),
        layer("M 0,10 h 21 v 5 h -21 Z", gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        layer("M 0,5 h 21 v 5 h -21 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        // The eagle's silhouette, faint.
        layer("M 8,6.4954 C 8,6.2218 8.2319,6 8.5,6 L 8.7477,6 C 8.887,6 9.0461,6.0923 9.116,6.2319 L 9.5,7 C 9.5,7 "
              "10.0493,6 10.5,6 C 11,6 11.5,7 11.5,7 L 11.884,6.2319 C 11.9481,6.1038 12.107,6 12.2523,6 L 12.5,6 C "
              "12.7761,6 13,6.2158 13,6.4954 L 13,8.5046 C 13,8.7782 12.8161,8.8774 12.5901,8.7267 L 11.5,8 L 11,8 L "
              "11,8.5 C 11,8.7761 10.7681,9 10.5,9 L 10.5,9 C 10.2239,9 10,8.7681 10,8.5 L 10,8 L 9.5,8 L "
              "8.4099,8.7267 C 8.1835,8.8777 8,8.7842 8,8.5046 L 8,6.4954 Z",
              solid("#FFF4B32E"), EvenOdd, 0.25),
        // The eagle: its silhouette with three pieces cut out, wound the other way, through which the faint
        // silhouette shows.
        layer("M 12.5,8.0657 L 12.5,6.5 L 12.309,6.5 L 11.7696,7.5788 L 12.5,8.0657 Z M 8.5,8.0657 L 9.2304,7.5788 L "
              "8.691,6.5 L 8.5,6.5 L 8.5,8.0657 Z M 9.7958,7.5 L 11.191,7.5 C 11.191,6.95 10.93,6.5095 10.5157,6.5095 "
              "C 10.1,6.5095 9.7958,6.95 9.7958,7.5 Z M 8,6.4954 C 8,6.2218 8.2319,6 8.5,6 L 8.7477,6 C 8.887,6 "
              "9.0461,6.0923 9.116,6.2319 L 9.3,6.6 C 9.45,6.9 9.5,7 9.5,7 C 9.5,7 9.95,6 10.5,6 C 11.05,6 11.5,7 "
              "11.5,7 C 11.5,7 11.55,6.9 11.7,6.6 L 11.884,6.2319 C 11.9481,6.1038 12.107,6 12.2523,6 L 12.5,6 C "
              "12.7761,6 13,6.2158 13,6.4954 L 13,8.5046 C 13,8.7782 12.8161,8.8774 12.5901,8.7267 L 11.5,8 L 11,8 L "
              "11,8.5 C 11,8.7761 10.7681,9 10.5,9 C 10.2239,9 10,8.7681 10,8.5 L 10,8 L 9.5,8 L 8.4099,8.7267 C "
              "8.1835,8.8777 8,8.7842 8,8.5046 L 8,6.4954 Z",
              solid("#FFC6A846"), NonZero),
    };
    static const FlagImage image = buildFlag(u"Eg", Rows);
    return image;
}

} // namespace tanvex::common::flags
