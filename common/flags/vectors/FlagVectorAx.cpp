// Åland Islands: a blue field with a yellow cross and a narrower red cross on it.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAx()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#157CBB", "#0E6CA5", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 9 l6 0 l0 6 l3 0 l0 -6 l12 0 l0 -3 l-12 0 l0 -6 l-3 0 l0 6 l-6 0 Z",
              gradient("#FFD34D", "#FECB2F", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 8 l7 0 l0 7 l1 0 l0 -7 l13 0 l0 -1 l-13 0 l0 -7 l-1 0 l0 7 l-7 0 Z",
              gradient("#EB363A", "#D52B2F", spanY(0, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ax", Rows);
    return image;
}

} // namespace tanvex::common::flags
