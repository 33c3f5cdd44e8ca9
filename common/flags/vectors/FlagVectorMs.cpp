// Montserrat: a blue field with the Union Jack in the canton and a light-blue shield with brown ground and a
// black cross in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMs()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#07319C", "#00247E", spanY(0, 15, 10.5)), EvenOdd),
        shared(unionJackCanton),
        layer("M 13 7.5 L 13 4.9993 C 13 4.4474 13.4437 4 13.9998 4 L 17.0002 4 C 17.5524 4 18 4.441 18 4.9993 "
              "L 18 7.5 C 18 10 15.5 11 15.5 11 C 15.5 11 13 10 13 7.5 Z",
              gradient("#08B9D6", "#00A3BE", spanY(4, 11, 15.5)), EvenOdd),
        groupBegins,
        layer("M 13 9 l 5 0 l 0 2 l -2 0 l -1 0 l -2 0 Z", solid("#A63D09"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 16 6 L 16 5 L 15 5 L 15 6 L 14 6 L 14 7 L 15 7 L 15 9 L 16 9 L 16 7 L 17 7 L 17 6 L 16 6 Z",
              gradient("#262626", "#0D0D0D", spanY(5, 9, 15.5)), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Ms", Rows);
    return image;
}

} // namespace tanvex::common::flags
