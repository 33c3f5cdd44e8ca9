// Venezuela: yellow, blue and red bands with an arch of five white dots in the blue.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorVe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 5 h21 v5 h-21 Z", gradient("#FF063191", "#FF03287C", spanY(5, 10, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#FFE2213B", "#FFCD1931", spanY(10, 15, 10.5)), EvenOdd),
        layer("M10.5 7 C10.2238 7 10 6.7762 10 6.5 C10 6.2238 10.2238 6 10.5 6 C10.7762 6 11 6.2238 11 6.5 "
              "C11 6.7762 10.7762 7 10.5 7 Z M8.5 7.5 C8.2238 7.5 8 7.2762 8 7 C8 6.7238 8.2238 6.5 8.5 6.5 "
              "C8.7762 6.5 9 6.7238 9 7 C9 7.2762 8.7762 7.5 8.5 7.5 Z M12.5 7.5 C12.2238 7.5 12 7.2762 12 7 "
              "C12 6.7238 12.2238 6.5 12.5 6.5 C12.7762 6.5 13 6.7238 13 7 C13 7.2762 12.7762 7.5 12.5 7.5 Z M7.5 9 "
              "C7.2238 9 7 8.7762 7 8.5 C7 8.2238 7.2238 8 7.5 8 C7.7762 8 8 8.2238 8 8.5 C8 8.7762 7.7762 9 7.5 9 Z "
              "M13.5 9 C13.2238 9 13 8.7762 13 8.5 C13 8.2238 13.2238 8 13.5 8 C13.7762 8 14 8.2238 14 8.5 "
              "C14 8.7762 13.7762 9 13.5 9 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(6, 9, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#FFFFD044", "#FFFFCB2F", spanY(0, 5, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ve", Rows);
    return image;
}

} // namespace tanvex::common::flags
