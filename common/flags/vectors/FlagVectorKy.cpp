// Cayman Islands: a dark blue field with the Union Jack in the canton and, in the fly, a white shield with a red
// top band and three blue bars under a yellow crest.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorKy()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#07319C", "#00247E", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 3 3.23 L -1.3516 -0.5 L 0.6602 -0.5 L 4.1602 2 L 4.8566 2 L 9.5 -0.9021 L 9.5 0.25 "
              "C 9.5 0.5525 9.3331 0.8765 9.0822 1.0558 L 6 3.2573 L 6 3.77 L 9.1372 6.4591 "
              "C 9.5993 6.8552 9.341 7.5 8.75 7.5 C 8.5048 7.5 8.2053 7.4039 8.0009 7.258 L 4.8398 5 L 4.1434 5 "
              "L -0.5 7.9021 L -0.5 6.2427 L 3 3.7427 L 3 3.23 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(-0.9021, 7.9021, 4.1239)), NonZero),
        layer("M 3.5 3 L 0 0 L 0.5 0 L 4 2.5 L 5 2.5 L 9 0 L 9 0.25 C 9 0.3881 8.9135 0.5618 8.7915 0.6489 L 5.5 3 "
              "L 5.5 4 L 8.8118 6.8387 C 8.9158 6.9278 8.884 7 8.75 7 L 8.75 7 C 8.6119 7 8.4135 6.9382 8.2915 6.8511 "
              "L 5 4.5 L 4 4.5 L 0 7 L 0 6.5 L 3.5 4 L 3.5 3 Z",
              gradient("#DB1E36", "#D51931", spanY(0, 7, 4.5)), EvenOdd),
        layer("M 0 2.5 L 0 4.5 L 3.5 4.5 L 3.5 7.0046 C 3.5 7.2782 3.714 7.5 4.0047 7.5 L 4.9953 7.5 "
              "C 5.274 7.5 5.5 7.2842 5.5 7.0046 L 5.5 4.5 L 9.0095 4.5 C 9.2804 4.5 9.5 4.286 9.5 3.9953 "
              "L 9.5 3.0047 C 9.5 2.726 9.2849 2.5 9.0095 2.5 L 5.5 2.5 L 5.5 0 L 3.5 0 L 3.5 2.5 L 0 2.5 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0, 7.5, 4.75)), EvenOdd),
        layer("M 0 3 l 4 0 l 0 -0.5 l 0 -2.5 l 1 0 l 0 2.5 l 0 0.5 l 4 0 l 0 1 l -4 0 l 0 0.5 l 0 2.5 l -1 0 l 0 -2.5 "
              "l 0 -0.5 l -4 0 Z",
              gradient("#DB1E36", "#D51931", spanY(0, 7, 4.5)), EvenOdd),
        layer("M 14 4 a 1.5 1 0 1 0 3 0 a 1.5 1 0 1 0 -3 0 Z", solid("#FAD051"), EvenOdd),
        layer("M 13 7.5 L 13 4 L 18 4 L 18 7.5 C 18 10 15.5 11 15.5 11 C 15.5 11 13 10 13 7.5 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(4, 11, 15.5)), EvenOdd),
        groupBegins,
        layer("M 13 4 l 5 0 l 0 1 l -2 0 l -1 0 l -2 0 Z", solid("#CF142C"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 13 10 L 18 10 L 18 11 L 16 11 L 15 11 L 13 11 L 13 10 Z M 13 8 L 18 8 L 18 9 L 16 9 L 15 9 L 13 9 "
              "L 13 8 Z M 13 6 L 18 6 L 18 7 L 16 7 L 15 7 L 13 7 L 13 6 Z",
              gradient("#125FBA", "#0C50A1", spanY(6, 11, 15.5)), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Ky", Rows);
    return image;
}

} // namespace tanvex::common::flags
