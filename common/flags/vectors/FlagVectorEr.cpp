// Eritrea: green and blue bands, a red triangle and a gold wreath.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints two bands, a triangle whose tip touches the right edge at half height, and over it a ring
// with seven overlapping discs inside. The picture is built on the first call and shared.
const FlagImage& flagVectorEr()
{
    using namespace rows;
    // The seven discs have radius 1 and the same solid colour, so they merge into one shape. They
    // need separate rows: joined in one even-odd path, the overlap of those at 6,6.5 and 7,7 would
    // count 2 and turn into a hole. The ring lies between radius 2.5 and 3.5 around 6.5,7.5.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 7.5 h -21 Z", gradient("#FF29C53F", "#FF21AC35"), EvenOdd),
        // Reaches 0.5 below the image.
        layer("M 0,7.5 h 21 v 8 h -21 Z", gradient("#FF579DED", "#FF458BDB"), EvenOdd),
        layer("M 0,15 l 21,-7.5 l -21,-7.5 Z", gradient("#FFF42D56", "#FFE9103D"), EvenOdd),
        // Two circles wound against each other: a ring.
        layer("M 6.5,10 C 7.8807,10 9,8.8807 9,7.5 C 9,6.1193 7.8807,5 6.5,5 C 5.1193,5 4,6.1193 4,7.5 C 4,8.8807 "
              "5.1193,10 6.5,10 Z M 6.5,11 C 4.567,11 3,9.433 3,7.5 C 3,5.567 4.567,4 6.5,4 C 8.433,4 10,5.567 10,7.5 "
              "C 10,9.433 8.433,11 6.5,11 Z",
              solid("#FFFFC63C"), NonZero),
        layer("M 6,6.5 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFFFC63C"), EvenOdd),
        layer("M 7,7 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFFFC63C"), EvenOdd),
        layer("M 6.5,6 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFFFC63C"), EvenOdd),
        layer("M 6,7.5 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFFFC63C"), EvenOdd),
        layer("M 7,8 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFFFC63C"), EvenOdd),
        layer("M 6,8.5 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFFFC63C"), EvenOdd),
        layer("M 7,9 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFFFC63C"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Er", Rows);
    return image;
}

} // namespace tanvex::common::flags
