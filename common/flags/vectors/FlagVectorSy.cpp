// Syria: red, white and black bands with two green stars on the white.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSy()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10h21v5h-21Z", gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        layer("M0 0h21v5h-21Z", gradient("#FFE32139", "#FFCC162C"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M7 8.32l-1.1756 0.798l0.3957 -1.3646l-1.1222 -0.8714l1.4201 -0.0454l0.482 -1.3366l0.482 1.3366"
              "l1.4201 0.0454l-1.1222 0.8714l0.3957 1.3646Z",
              gradient("#FF128A49", "#FF0F7A40"), EvenOdd),
        layer("M14 8.32l-1.1756 0.798l0.3957 -1.3646l-1.1222 -0.8714l1.4201 -0.0454l0.482 -1.3366l0.482 1.3366"
              "l1.4201 0.0454l-1.1222 0.8714l0.3957 1.3646Z",
              gradient("#FF128A49", "#FF0F7A40"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sy", Rows);
    return image;
}

} // namespace tanvex::common::flags
