// Comoros: yellow, white, red and blue bands with a green triangle at the hoist bearing a white crescent and
// three white discs.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorKm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v4 h-21 Z", gradient("#FFCB49", "#FFC638", spanY(0, 4, 10.5)), EvenOdd),
        layer("M0 7 h21 v4 h-21 Z", gradient("#DC1D34", "#CC162C", spanY(7, 11, 10.5)), EvenOdd),
        layer("M0 11 h21 v4 h-21 Z", gradient("#4985D4", "#3D77C2", spanY(11, 15, 10.5)), EvenOdd),
        layer("M0 4 h21 v3 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(4, 7, 10.5)), EvenOdd),
        layer("M 0 15 l 10 -7.5 l -10 -7.5 Z", gradient("#4BA343", "#408D39", spanY(0, 15, 5)), EvenOdd),
        layer("M 4.75 4.5945 C 4.5103 4.5328 4.259 4.5 4 4.5 C 2.3431 4.5 1 5.8431 1 7.5 C 1 9.1569 2.3431 10.5 4 10.5 "
              "C 4.259 10.5 4.5103 10.4672 4.75 10.4055 C 3.4561 10.0725 2.5 8.8979 2.5 7.5 "
              "C 2.5 6.1021 3.4561 4.9275 4.75 4.5945 Z M 5.5 6 C 5.2239 6 5 5.7761 5 5.5 C 5 5.2239 5.2239 5 5.5 5 "
              "C 5.7761 5 6 5.2239 6 5.5 C 6 5.7761 5.7761 6 5.5 6 Z M 5.5 8 C 5.2239 8 5 7.7761 5 7.5 "
              "C 5 7.2239 5.2239 7 5.5 7 C 5.7761 7 6 7.2239 6 7.5 C 6 7.7761 5.7761 8 5.5 8 Z M 5.5 10 "
              "C 5.2239 10 5 9.7761 5 9.5 C 5 9.2239 5.2239 9 5.5 9 C 5.7761 9 6 9.2239 6 9.5 "
              "C 6 9.7761 5.7761 10 5.5 10 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(4.5, 10.5, 3.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Km", Rows);
    return image;
}

} // namespace tanvex::common::flags
