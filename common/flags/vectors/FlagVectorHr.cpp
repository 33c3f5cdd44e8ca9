// Croatia: red, white and blue bands with the chequered shield under a crown.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorHr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#FF202D", "#FD0D1B"), EvenOdd),
        layer("M8 4 L8.5 3.5 L9 4 L9 5 L8 5 Z M10 4 L10.5 3.5 L11 4 L11 5 L10 5 Z M12 4 L12.5 3.5 L13 4 L13 5 L12 5 Z",
              solid("#1895DB"), EvenOdd, 0.5, 0.5),
        layer("M9 4 L9.5 3.5 L10 4 L10 5 L9 5 Z M11 4 L11.5 3.5 L12 4 L12 5 L11 5 Z", solid("#191F94"), EvenOdd, 0.5,
              0.5),
        layer("M0 10 h21 v5 h-21 Z", gradient("#2027AC", "#191F94"), EvenOdd),
        // The middle band and the white cells of the shield's bottom row.
        layer("M0 5 h21 v5 h-21 Z M10 10 h1 v1 h-1 Z M8 10 L9 10 L9 11 C8.725 11 8.398 10.7961 8.2734 10.5468 L8 10 Z "
              "M12 10 L13 10 L12.7266 10.5468 C12.602 10.7961 12.275 11 12 11 L12 10 Z",
              gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        // The red cells of the shield.
        layer("M8.5 5 L9 5 L9 6 L8 6 Z M10 5 h1 v1 h-1 Z M12 5 L12.5 5 L13 6 L12 6 Z M9 6 h1 v1 h-1 Z M11 6 h1 v1 h-1 "
              "Z M8 7 h1 v1 h-1 Z M10 7 h1 v1 h-1 Z M12 7 h1 v1 h-1 Z M9 8 h1 v1 h-1 Z M11 8 h1 v1 h-1 Z M8 9 h1 v1 "
              "h-1 Z M10 9 h1 v1 h-1 Z M12 9 h1 v1 h-1 Z M9 10 h1 v1 h-1 Z M11 10 h1 v1 h-1 Z",
              gradient("#FF212E", "#FD0D1B"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Hr", Rows);
    return image;
}

} // namespace tanvex::common::flags
