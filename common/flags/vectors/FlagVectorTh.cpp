// Thailand: red, white, blue, white and red stripes.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTh()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v3h-21Z", gradient("#FFF12532", "#FFEB212E"), EvenOdd),
        layer("M0 12h21v3h-21Z", gradient("#FFF12532", "#FFEB212E"), EvenOdd),
        layer("M0 3h21v9h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FF322B6C", "#FF241F4E"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Th", Rows);
    return image;
}

} // namespace tanvex::common::flags
