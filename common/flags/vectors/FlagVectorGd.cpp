// Grenada: a red border around yellow and green triangles, a red disc with a star, and a nutmeg.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGd()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Shows as a border 2 wide.
        layer("M0 0 h21 v15 h-21 Z", gradient("#E42235", "#CE1225"), EvenOdd),
        layer("M2 2 h17 v11 h-17 Z", gradient("#079B77", "#007B5D"), EvenOdd),
        groupBegins,
        // The nutmeg; a control point below the curve sets the bottom of its gradient.
        layer("M3.2949 7.5989 C3.578 8.052 3.9845 8.351 4.3631 8.4278 C4.5715 8.4701 4.1899 7.5142 4.3562 7.4102 "
              "C4.4981 7.3216 5.1808 8.1165 5.2406 7.9506 C5.3781 7.5691 5.297 7.0287 4.991 6.539 C4.552 5.8365 4.5348 "
              "6.3002 3.348 5.7969 C3.4721 6.5166 2.8559 6.8963 3.2949 7.5989 L3.2949 7.5989 Z",
              gradient("#FFD938", "#FDD117"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M2 2 L19 2 L10.5 7.5 L2 2 Z M2 13 L10.5 7.5 L19 13 L2 13 Z", gradient("#FFD93B", "#FDD117"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M10.5 7.5 m-2.5 0 a2.5 2.5 0 1 1 5 0 a2.5 2.5 0 1 1 -5 0", gradient("#E21C30", "#CE1225"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M10.5 8.2713 L9.3244 9.118 L9.7664 7.7383 L8.5978 6.8819 L10.0466 6.8759 L10.5 5.4999 L10.9534 6.8759 "
              "L12.4022 6.8819 L11.2336 7.7383 L11.6756 9.118 Z",
              gradient("#FFD938", "#FDD117"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Gd", Rows);
    return image;
}

} // namespace tanvex::common::flags
