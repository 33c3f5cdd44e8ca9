// Lebanon: red bands at the top and the bottom around a white band that carries a green cedar.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLb()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v4 h-21 Z", gradient("#F03340", "#EB212E", spanY(0, 4, 10.5)), EvenOdd),
        layer("M0 11 h21 v4 h-21 Z", gradient("#F03340", "#EB212E", spanY(11, 15, 10.5)), EvenOdd),
        layer("M0 4 h21 v7 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(4, 11, 10.5)), EvenOdd),
        layer("M 9.6502 9.3498 C 9.8434 9.1566 9.8418 8.8418 9.6473 8.6473 L 9.8527 8.8527 "
              "C 9.6579 8.6579 9.286 8.5535 9.0159 8.621 L 7.9841 8.879 C 7.7168 8.9458 7.6846 8.8616 7.9047 8.6965 "
              "L 9.0953 7.8035 C 9.3188 7.6359 9.2787 7.5 8.9922 7.5 L 8.5078 7.5 "
              "C 8.2274 7.5 8.1991 7.4005 8.4439 7.2781 L 9.5561 6.7219 C 9.8013 6.5994 9.7787 6.5 9.4922 6.5 "
              "L 9.0078 6.5 C 8.7274 6.5 8.6846 6.3616 8.9047 6.1965 L 10.0953 5.3035 "
              "C 10.3188 5.1359 10.6846 5.1384 10.9047 5.3035 L 12.0953 6.1965 "
              "C 12.3188 6.3641 12.2787 6.5 11.9922 6.5 L 11.5078 6.5 C 11.2274 6.5 11.1991 6.5995 11.4439 6.7219 "
              "L 12.5561 7.2781 C 12.8013 7.4006 12.7787 7.5 12.4922 7.5 L 12.0078 7.5 "
              "C 11.7274 7.5 11.6846 7.6384 11.9047 7.8035 L 13.0953 8.6965 "
              "C 13.3188 8.8641 13.286 8.9465 13.0159 8.879 L 11.9841 8.621 "
              "C 11.7168 8.5542 11.3418 8.6582 11.1473 8.8527 L 11.3527 8.6473 "
              "C 11.1579 8.8421 11.1563 9.1563 11.3498 9.3498 L 11.6502 9.6502 C 11.8434 9.8434 11.7842 10 11.5046 10 "
              "L 9.4954 10 C 9.2218 10 9.1563 9.8438 9.3498 9.6502 L 9.6502 9.3498 Z",
              gradient("#1FC065", "#17A555", spanY(5.1359, 10, 10.5017)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Lb", Rows);
    return image;
}

} // namespace tanvex::common::flags
