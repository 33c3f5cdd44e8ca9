// Senegal: green, yellow and red vertical bands with a green star in the yellow.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0h11v15h-11Z", gradient("#FFF13642", "#FFE1202C"), EvenOdd),
        layer("M0 0h7v15h-7Z", gradient("#FF17A052", "#FF108442"), EvenOdd),
        layer("M7 0h7v15h-7Z", gradient("#FFFFF166", "#FFFDEE54"), EvenOdd),
        layer("M10.5 8.525l-1.4695 0.9975l0.4946 -1.7058l-1.4028 -1.0893l1.7752 -0.0567l0.6025 -1.6708l0.6025 1.6708"
              "l1.7752 0.0567l-1.4028 1.0893l0.4946 1.7058Z",
              gradient("#FF17A052", "#FF108442"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sn", Rows);
    return image;
}

} // namespace tanvex::common::flags
