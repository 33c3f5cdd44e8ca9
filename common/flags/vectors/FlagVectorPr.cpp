// Puerto Rico: red and white stripes with a blue triangle at the hoist bearing a white star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FA2222", "#ED0000", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 3 h21 v3 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(3, 6, 10.5)), EvenOdd),
        layer("M0 9 h21 v3 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(9, 12, 10.5)), EvenOdd),
        layer("M 0 0 l 10 7.5 l -10 7.5 Z", gradient("#1D63F9", "#0650F0", spanY(0, 15, 5)), EvenOdd),
        layer("M 3.5 8.4556 l -1.4695 1.067 l 0.5607 -1.7273 l -1.4689 -1.0678 l 1.816 -0.0005 l 0.5617 -1.7269 "
              "l 0.5617 1.7269 l 1.816 0.0005 l -1.4689 1.0678 l 0.5607 1.7273 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(5.0000997, 9.5226, 3.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Pr", Rows);
    return image;
}

} // namespace tanvex::common::flags
