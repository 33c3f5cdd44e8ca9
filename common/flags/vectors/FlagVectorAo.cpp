// Angola: a red band over a black band with a yellow emblem in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAo()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Covered by the two bands.
        layer("M0 0 h21 v15 h-21 Z", gradient("#FF323E", "#FD0D1B", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 8 h21 v7 h-21 Z", gradient("#262626", "#0D0D0D", spanY(8, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v8 h-21 Z", gradient("#DD2137", "#CC162C", spanY(0, 8, 10.5)), EvenOdd),
        // A half ring and a bar with rounded ends, wound alike so that they merge, and a small disc.
        layer("M10.3165 4.2822 C11.085 4.4882 11.7403 4.9909 12.1381 5.68 C12.5359 6.3691 12.6437 7.1879 12.4378 "
              "7.9565 C12.2318 8.725 11.7291 9.3803 11.04 9.7781 C10.3509 10.1759 9.5321 10.2837 8.7635 10.0778 "
              "C8.4968 10.0063 8.3385 9.7321 8.41 9.4654 C8.4815 9.1987 8.7556 9.0404 9.0224 9.1119 C9.5347 9.2491 "
              "10.0806 9.1773 10.54 8.9121 C10.9994 8.6468 11.3346 8.21 11.4719 7.6976 C11.6091 7.1853 11.5373 6.6394 "
              "11.2721 6.18 C11.0068 5.7206 10.57 5.3854 10.0576 5.2481 C9.7909 5.1767 9.6326 4.9025 9.7041 4.6358 "
              "C9.7756 4.369 10.0497 4.2108 10.3165 4.2822 Z M9.7774 7.084 L12.7774 9.084 C13.0071 9.2372 13.0692 "
              "9.5476 12.916 9.7774 C12.7628 10.0071 12.4524 10.0692 12.2226 9.916 L9.2226 7.916 C8.9929 7.7628 8.9308 "
              "7.4524 9.084 7.2226 C9.2372 6.9929 9.5476 6.9308 9.7774 7.084 Z M9.5 6.5 C9.2239 6.5 9 6.2761 9 6 C9 "
              "5.7239 9.2239 5.5 9.5 5.5 C9.7761 5.5 10 5.7239 10 6 C10 6.2761 9.7761 6.5 9.5 6.5 Z",
              gradient("#F8D84B", "#F9D536", spanY(4.2072, 10.3422, 10.70515)), NonZero),
    };
    static const FlagImage image = buildFlag(u"Ao", Rows);
    return image;
}

} // namespace tanvex::common::flags
