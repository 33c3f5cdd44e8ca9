// Sao Tome and Principe: green, yellow and green bands with a red triangle at the hoist and two black stars on
// the yellow.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10h21v5h-21Z", gradient("#FF2ACB41", "#FF21AC35"), EvenOdd),
        layer("M0 0h21v5h-21Z", gradient("#FF2ACB41", "#FF21AC35"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFFDD043", "#FFFFCD2F"), EvenOdd),
        layer("M0 0l8 7.5l-8 7.5Z", gradient("#FFE71E43", "#FFD01739"), EvenOdd),
        layer("M11 8.32l-1.1756 0.798l0.3957 -1.3646l-1.1222 -0.8714l1.4201 -0.0454l0.482 -1.3366l0.482 1.3366"
              "l1.4201 0.0454l-1.1222 0.8714l0.3957 1.3646Z",
              gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        layer("M16 8.32l-1.1756 0.798l0.3957 -1.3646l-1.1222 -0.8714l1.4201 -0.0454l0.482 -1.3366l0.482 1.3366"
              "l1.4201 0.0454l-1.1222 0.8714l0.3957 1.3646Z",
              gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"St", Rows);
    return image;
}

} // namespace tanvex::common::flags
