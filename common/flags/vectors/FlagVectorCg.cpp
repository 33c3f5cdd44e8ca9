// Republic of the Congo: a green and a red triangle with a yellow band between them.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M5.0015 13.9973 l15 -14 l1 0 l0 15 l-16 0 Z",
              gradient("#F33630", "#DC241E", spanY(-0.002699852, 14.9973, 13.001499)), EvenOdd),
        layer("M16.0015 0.9973 l-15 14 l-1 0 l0 -15 l16 0 Z",
              gradient("#009643", "#09C15B", spanY(-0.002699852, 14.9973, 8.001499)), EvenOdd),
        layer("M22.6818 -1.5467 l-20.1451 20.8609 l-3.5967 -3.4733 l20.1451 -20.8609 Z",
              gradient("#FCDF4A", "#FCE154", spanY(-5.0199995, 19.314201, 10.810901)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cg", Rows);
    return image;
}

} // namespace tanvex::common::flags
