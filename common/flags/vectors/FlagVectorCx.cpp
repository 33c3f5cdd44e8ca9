// Christmas Island: blue and green halves divided diagonally, five stars, a gold bird and a disc.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints the whole area blue and then lays a green polygon over the upper right part, so the
// diagonal is the edge of that polygon and not a line of its own. The bird and the disc go on top
// of the green. The result is built on the first call and the same object is returned afterwards.
const FlagImage& flagVectorCx()
{
    using namespace rows;
    // The green edge follows the straight diagonal from 0,0 to 8.9924,6.4232 and from
    // 12.0791,8.6279 to 21,15. Between those points it bulges down to about y 9.1, staying within
    // the disc's outline, so that the cut-out has green behind it and no blue. The disc hides the
    // bulge, so the two rows must move together and the disc must stay later. The stars lie wholly
    // on the blue, clear of the polygon. The cut-out relies on the even-odd rule: a point in it is
    // inside two outlines, an even count, and stays unpainted.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 15 h -21 Z", gradient("#FF0637C5", "#FF002CAA"), EvenOdd),
        layer("M 4,13 l -0.7071,0.2071 l 0.2071,-0.7071 l -0.2071,-0.7071 l 0.7071,0.2071 l 0.7071,-0.2071 l "
              "-0.2071,0.7071 l 0.2071,0.7071 Z",
              solid("#FFFFFFFF"), EvenOdd),
        layer("M 4,5.5 l -0.7071,0.2071 l 0.2071,-0.7071 l -0.2071,-0.7071 l 0.7071,0.2071 l 0.7071,-0.2071 l "
              "-0.2071,0.7071 l 0.2071,0.7071 Z",
              solid("#FFFFFFFF"), EvenOdd),
        layer("M 6,8.5 l -0.7071,0.2071 l 0.2071,-0.7071 l -0.2071,-0.7071 l 0.7071,0.2071 l 0.7071,-0.2071 l "
              "-0.2071,0.7071 l 0.2071,0.7071 Z",
              solid("#FFFFFFFF"), EvenOdd),
        layer("M 2,9.5 l -0.7071,0.2071 l 0.2071,-0.7071 l -0.2071,-0.7071 l 0.7071,0.2071 l 0.7071,-0.2071 l "
              "-0.2071,0.7071 l 0.2071,0.7071 Z",
              solid("#FFFFFFFF"), EvenOdd),
        layer("M 5.5,10.75 l -0.3536,0.1036 l 0.1036,-0.3536 l -0.1036,-0.3536 l 0.3536,0.1036 l 0.3536,-0.1036 l "
              "-0.1036,0.3536 l 0.1036,0.3536 Z",
              solid("#FFFFFFFF"), EvenOdd),
        layer("M 21,15 L 12.0791,8.6279 C 12.0791,8.6279 10.0967,9.6534 9.3391,9.1122 C 8.5815,8.5711 8.9924,6.4232 "
              "8.9924,6.4232 L 0,0 L 21,0 L 21,15 Z",
              gradient("#FF3BA758", "#FF2C8945"), EvenOdd),
        layer("M 14.4608,7.5 C 14.4608,7.5 16.8752,7.1007 17.1632,5.9734 C 17.4513,4.8461 14.8653,4.0391 "
              "14.7629,3.6338 C 14.6606,3.2285 15.7134,3.516 16.1785,3.6338 C 16.6293,3.7479 17.5109,4.3295 "
              "17.5109,4.3295 C 17.5109,4.3295 17.5002,3.529 17.38,3.1593 C 17.178,2.5381 16.5443,1.3569 "
              "16.5443,1.3569 C 16.5443,1.3569 17.6192,2.0464 18.0804,2.5967 C 18.3447,2.912 18.4436,4.335 "
              "18.7703,4.8226 C 19.3545,5.6948 20.7177,4.7211 20.1385,5.6456 C 19.5594,6.5701 18.228,6.6958 "
              "17.1632,7.1007 C 16.1977,7.4679 14.0476,7.9619 14.0476,7.9619 L 14.4608,7.5 Z",
              gradient("#FFFFCC5D", "#FFFEC54A"), EvenOdd),
        // The disc with an island cut out of it; the green shows through.
        layer("M 10.5,10 C 9.1193,10 8,8.8807 8,7.5 C 8,6.1193 9.1193,5 10.5,5 C 11.8807,5 13,6.1193 13,7.5 C "
              "13,8.8807 11.8807,10 10.5,10 Z M 9.2582,7.5 L 9,8 C 9,8 9.8392,7.8108 10.1229,8 C 10.5072,8.2562 10.5,9 "
              "10.5,9 L 11,9 C 11,9 10.8365,8.2704 11.0932,7.757 C 11.3499,7.2435 12,7 12,7 L 12,6 C 12,6 "
              "11.3188,6.7271 10.5,7 C 9.6812,7.2729 9,7 9,7 L 9.2582,7.5 Z",
              gradient("#FFFFCC5D", "#FFFEC54A"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cx", Rows);
    return image;
}

} // namespace tanvex::common::flags
