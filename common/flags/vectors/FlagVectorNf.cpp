// Norfolk Island: green, white and green vertical bands with a green pine in the white band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNf()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#219646", "#197837", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#219646", "#197837", spanY(0, 15, 3.5)), EvenOdd),
        layer("M6 0 h9 v15 h-9 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 10.5)), EvenOdd),
        layer("M9.4436 4.0031 L9.8656 2.4839 C9.9398 2.2166 10.2319 2 10.5 2 C10.7761 2 11.0618 2.2225 11.1344 2.4839 "
              "L11.5564 4.0031 C11.5377 4.0011 11.5188 4 11.5 4 C11.2239 4 11 4.2239 11 4.5 "
              "C11 4.7761 11.2239 5 11.5 5 C11.6102 5 11.7172 4.9636 11.8046 4.8965 L12.1148 6.0132 "
              "C12.0772 6.0045 12.0386 6 12 6 C11.7239 6 11.5 6.2239 11.5 6.5 C11.5 6.7761 11.7239 7 12 7 "
              "C12.1306 7 12.256 6.9489 12.3494 6.8577 L12.6755 8.0317 C12.6194 8.0108 12.5599 8 12.5 8 "
              "C12.2239 8 12 8.2239 12 8.5 C12 8.7761 12.2239 9 12.5 9 C12.6527 9 12.797 8.9302 12.8918 8.8106 "
              "L13.5 11 L11 11 L11 13 L10 13 L10 11 L7.5 11 L8.1082 8.8106 C8.203 8.9302 8.3473 9 8.5 9 "
              "C8.7761 9 9 8.7761 9 8.5 C9 8.2239 8.7761 8 8.5 8 C8.4401 8 8.3806 8.0108 8.3245 8.0317 L8.6506 6.8577 "
              "C8.744 6.9489 8.8694 7 9 7 C9.2761 7 9.5 6.7761 9.5 6.5 C9.5 6.2239 9.2761 6 9 6 "
              "C8.9614 6 8.9228 6.0045 8.8852 6.0132 L9.1954 4.8965 C9.2828 4.9636 9.3898 5 9.5 5 "
              "C9.7761 5 10 4.7761 10 4.5 C10 4.2239 9.7761 4 9.5 4 C9.4812 4 9.4623 4.0011 9.4436 4.0031 "
              "L9.4436 4.0031 Z",
              gradient("#259D4B", "#197837", spanY(2, 13, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Nf", Rows);
    return image;
}

} // namespace tanvex::common::flags
