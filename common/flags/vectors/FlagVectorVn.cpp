// Vietnam: a red field with a yellow star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorVn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FFEA403F", "#FFD82827", spanY(0, 15, 10.5)), EvenOdd),
        layer("M10.5 9.255 L7.855 11.1406 L8.8309 8.0423 L6.2203 6.1094 L9.4685 6.0802 L10.5001 3 L11.5317 6.0802 "
              "L14.7799 6.1094 L12.1692 8.0423 L13.1451 11.1406 Z",
              gradient("#FFFFFE4E", "#FFFFFE38", spanY(3, 11.1406, 10.5001)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Vn", Rows);
    return image;
}

} // namespace tanvex::common::flags
