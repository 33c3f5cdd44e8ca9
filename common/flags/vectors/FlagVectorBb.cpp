// Barbados: dark blue, gold and dark blue bands with a black trident head.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBb()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Covered by the three bands.
        layer("M0 0 h21 v15 h-21 Z", gradient("#1132C7", "#0522A5", spanY(0, 15, 10.5)), EvenOdd),
        layer("M10 0 h11 v15 h-11 Z", gradient("#08379D", "#042A7D", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#08379D", "#042A7D", spanY(0, 15, 3.5)), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFCC50", "#FFC63C", spanY(0, 15, 10.5)), EvenOdd),
        layer("M10.5659 4.7003 L11.3541 5.8997 C11.3903 5.9549 11.366 6 11.3 6 L11.02 6 C10.954 6 10.9 6.054 10.9 "
              "6.12 L10.9 7.78 C10.9 7.846 10.9521 7.9142 11.0158 7.9316 L11.3342 8.0184 C11.3979 8.0358 11.487 8.0107 "
              "11.5322 7.9626 L11.8378 7.6374 C11.883 7.5893 11.92 7.496 11.92 7.43 L11.92 5.42 C11.92 5.354 11.9597 "
              "5.3366 12.0082 5.3814 L12.8618 6.1686 C12.9103 6.2134 12.9439 6.3037 12.9365 6.3692 L12.7135 8.3308 "
              "C12.7061 8.3963 12.6541 8.4784 12.5979 8.5131 L11.1021 9.4369 C11.0459 9.4716 11 9.554 11 9.62 L11 "
              "10.38 C11 10.446 10.946 10.5 10.88 10.5 L10.12 10.5 C10.054 10.5 10 10.446 10 10.38 L10 9.62 C10 9.554 "
              "9.9541 9.4716 9.8979 9.4369 L8.4021 8.5131 C8.3459 8.4784 8.2939 8.3963 8.2865 8.3308 L8.0635 6.3692 "
              "C8.0561 6.3037 8.0897 6.2134 8.1382 6.1686 L8.9918 5.3814 C9.0403 5.3366 9.08 5.354 9.08 5.42 L9.08 "
              "7.43 C9.08 7.496 9.117 7.5893 9.1622 7.6374 L9.4678 7.9626 C9.513 8.0107 9.6021 8.0358 9.6658 8.0184 "
              "L9.9842 7.9316 C10.0479 7.9142 10.1 7.846 10.1 7.78 L10.1 6.12 C10.1 6.054 10.046 6 9.98 6 L9.7 6 "
              "C9.634 6 9.6097 5.9549 9.6459 5.8997 L10.4341 4.7003 C10.4703 4.6451 10.5297 4.6451 10.5659 4.7003 Z",
              gradient("#262626", "#0D0D0D", spanY(4.5934, 10.5, 10.501249)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bb", Rows);
    return image;
}

} // namespace tanvex::common::flags
