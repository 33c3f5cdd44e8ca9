// Pitcairn: a dark blue field with the Union Jack in the canton and a blue shield holding a green triangle edged
// in yellow in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#07319C", "#00247E", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 13 9.5 L 13 6.5096 C 13 6.2282 13.2148 6 13.4977 6 L 17.5023 6 C 17.7772 6 18 6.2266 18 6.5096 "
              "L 18 9.5 C 18 12 15.5 13 15.5 13 C 15.5 13 13 12 13 9.5 Z",
              gradient("#1F8BDE", "#1075C2", spanY(6, 13, 15.5)), EvenOdd),
        groupBegins,
        layer("M 12.5 12 l 3 -6 l 3 6 l 0 2 l -6 0 Z", gradient("#F7E14A", "#F7DE38", spanY(6, 14, 15.5)), NonZero),
        groupEnds,
        groupBegins,
        layer("M 13 12.118 l 0 1.382 l 5 0 l 0 -1.382 l -2.5 -5 Z",
              gradient("#4B8C36", "#397127", spanY(7.118, 13.5, 15.5)), NonZero),
        shared(unionJackCanton),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Pn", Rows);
    return image;
}

} // namespace tanvex::common::flags
