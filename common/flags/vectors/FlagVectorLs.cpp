// Lesotho: blue, white and green bands with a black hat and a black ring around its peak.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLs()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#0C33B8", "#05279D", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#1DB158", "#149447", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 10 7.5 L 10.3418 6.4746 C 10.4292 6.2125 10.5695 6.2086 10.6582 6.4746 L 11 7.5 L 11.861 8.7914 "
              "C 11.9377 8.9066 11.9176 9.0695 11.8063 9.1473 C 11.8063 9.1473 11.5 9.5 10.5 9.5 "
              "C 9.5 9.5 9.1937 9.1473 9.1937 9.1473 C 9.0867 9.066 9.0656 8.9016 9.139 8.7914 L 10 7.5 Z",
              gradient("#262626", "#0D0D0D", spanY(6.2086, 9.5, 10.5016)), EvenOdd),
        // The hole runs against the circle, so the non-zero rule leaves it open.
        layer("M 10.5 7.5 C 9.9477 7.5 9.5 7.0523 9.5 6.5 C 9.5 5.9477 9.9477 5.5 10.5 5.5 "
              "C 11.0523 5.5 11.5 5.9477 11.5 6.5 C 11.5 7.0523 11.0523 7.5 10.5 7.5 Z M 10.5 7.5 "
              "C 10.7761 7.5 11 6.7761 11 6.5 C 11 6.2239 10.7761 6 10.5 6 C 10.2239 6 10 6.2239 10 6.5 "
              "C 10 6.7761 10.2239 7.5 10.5 7.5 Z",
              solid("#242424"), NonZero),
    };
    static const FlagImage image = buildFlag(u"Ls", Rows);
    return image;
}

} // namespace tanvex::common::flags
