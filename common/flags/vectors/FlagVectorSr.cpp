// Suriname: green, white, red, white and green stripes with a yellow star on the red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v3h-21Z", gradient("#FF43924C", "#FF3A7E42"), EvenOdd),
        layer("M0 12h21v3h-21Z", gradient("#FF43924C", "#FF3A7E42"), EvenOdd),
        layer("M0 3h21v9h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFCD153A", "#FFB31031"), EvenOdd),
        layer("M10.5 8.775l-1.4695 0.9975l0.4946 -1.7058l-1.4028 -1.0893l1.7752 -0.0567l0.6025 -1.6708l0.6025 1.6708"
              "l1.7752 0.0567l-1.4028 1.0893l0.4946 1.7058Z",
              gradient("#FFF5D24B", "#FFECC736"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sr", Rows);
    return image;
}

} // namespace tanvex::common::flags
