// Bosnia and Herzegovina: a blue field with a yellow triangle and a diagonal row of white stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#0B36B2", "#042993", spanY(0, 15, 10.5)), EvenOdd),
        layer("M17 15 l0 -15 l-10.5 0 Z", gradient("#FFD045", "#FECA2F", spanY(0, 15, 11.75)), EvenOdd),
        layer("M13 14 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 0.7071 "
              "l0.2071 0.7071 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(12.7929, 14.2071, 13)), EvenOdd),
        layer("M11 11 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 0.7071 "
              "l0.2071 0.7071 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(9.7929, 11.2071, 11)), EvenOdd),
        layer("M9 8 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 0.7071 "
              "l0.2071 0.7071 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(6.7929, 8.2071, 9)), EvenOdd),
        layer("M7 5 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 0.7071 "
              "l0.2071 0.7071 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(3.7929, 5.2071, 7)), EvenOdd),
        layer("M5 2 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 0.7071 "
              "l0.2071 0.7071 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0.79289997, 2.2071, 5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ba", Rows);
    return image;
}

} // namespace tanvex::common::flags
