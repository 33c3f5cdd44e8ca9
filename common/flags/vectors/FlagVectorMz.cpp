// Mozambique: green, white-edged black and yellow bands with a red triangle at the hoist bearing a yellow star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMz()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 11 h21 v4 h-21 Z", gradient("#FFE547", "#FCE032", spanY(11, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v4 h-21 Z", gradient("#118C81", "#0D7168", spanY(0, 4, 10.5)), EvenOdd),
        layer("M0 4 h21 v7 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(4, 11, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#262626", "#0D0D0D", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 0 0 l 10 7.5 l -10 7.5 Z", gradient("#EF2147", "#D01739", spanY(0, 15, 5)), EvenOdd),
        layer("M 3.5 8.4556 l -1.4695 1.067 l 0.5607 -1.7273 l -1.4689 -1.0678 l 1.816 -0.0005 l 0.5617 -1.7269 "
              "l 0.5617 1.7269 l 1.816 0.0005 l -1.4689 1.0678 l 0.5607 1.7273 Z",
              gradient("#FDE444", "#FCE032", spanY(5.0000997, 9.5226, 3.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mz", Rows);
    return image;
}

} // namespace tanvex::common::flags
