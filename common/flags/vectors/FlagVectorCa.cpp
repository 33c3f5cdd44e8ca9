// Canada: a white centre band between two red bands, with a red maple leaf.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#FF3131", "#FF0000", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#FF3131", "#FF0000", spanY(0, 15, 3.5)), EvenOdd),
        layer("M6 0 h9 v15 h-9 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 10.5)), EvenOdd),
        layer("M10.5 4 L10.9516 4.9032 C11.0057 5.0115 11.141 5.061 11.2522 5.0133 L11.75 4.8 L11.5811 5.9822 C11.564 "
              "6.102 11.6385 6.1557 11.7468 6.1016 L12.85 5.55 L13.05 6.1 L14 6.5 L13.35 7.15 L13.6 7.9 L11.514 8.3988 "
              "C11.3963 8.427 11.2728 8.5452 11.2396 8.6615 L11 9.5 L10.75 11 L10.25 11 L10 9.5 L9.7604 8.6615 C9.7272 "
              "8.5452 9.6037 8.427 9.486 8.3988 L7.4 7.9 L7.65 7.15 L7 6.5 L7.95 6.1 L8.15 5.55 L9.2532 6.1016 C9.3615 "
              "6.1557 9.436 6.102 9.4189 5.9822 L9.25 4.8 L9.7478 5.0133 C9.859 5.061 9.9943 5.0115 10.0484 4.9032 "
              "L10.5 4 Z",
              gradient("#FF3131", "#FF0000", spanY(4, 11, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ca", Rows);
    return image;
}

} // namespace tanvex::common::flags
