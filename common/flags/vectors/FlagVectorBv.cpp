// Bouvet Island: a red field with a white-bordered blue cross set towards the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBv()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#F14247", "#ED2F35", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 9 l6 0 l0 6 l3 0 l0 -6 l12 0 l0 -3 l-12 0 l0 -6 l-3 0 l0 6 l-6 0 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 8 l7 0 l0 7 l1 0 l0 -7 l13 0 l0 -1 l-13 0 l0 -7 l-1 0 l0 7 l-7 0 Z",
              gradient("#0A3A85", "#032A67", spanY(0, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bv", Rows);
    return image;
}

} // namespace tanvex::common::flags
