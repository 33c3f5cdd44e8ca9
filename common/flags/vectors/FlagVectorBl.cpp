// Saint Barthélemy: a white field with a blue shield under an arched yellow crown.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBl()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M7 5 L14 5 L14 9.4912 C14 10.0484 13.6644 10.7877 13.2406 11.151 L11.646 12.5177 C11.0131 13.0602 "
              "9.9836 13.0573 9.354 12.5177 L7.7594 11.151 C7.34 10.7914 7 10.0499 7 9.4912 L7 5 Z",
              gradient("#216CD3", "#1557B2", spanY(5, 13.0602, 10.5)), EvenOdd),
        groupBegins,
        layer("M8.5 7 C8.2239 7 8 6.7761 8 6.5 C8 6.2239 8.2239 6 8.5 6 C8.7761 6 9 6.2239 9 6.5 C9 6.7761 8.7761 7 "
              "8.5 7 Z M10.5 7 C10.2239 7 10 6.7761 10 6.5 C10 6.2239 10.2239 6 10.5 6 C10.7761 6 11 6.2239 11 6.5 C11 "
              "6.7761 10.7761 7 10.5 7 Z M12.5 7 C12.2239 7 12 6.7761 12 6.5 C12 6.2239 12.2239 6 12.5 6 C12.7761 6 13 "
              "6.2239 13 6.5 C13 6.7761 12.7761 7 12.5 7 Z",
              gradient("#F7E14B", "#F7DF3E", spanY(6, 7, 10.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M9 11.5 C8.7239 11.5 8.5 11.2761 8.5 11 C8.5 10.7239 8.7239 10.5 9 10.5 C9.2761 10.5 9.5 10.7239 9.5 "
              "11 C9.5 11.2761 9.2761 11.5 9 11.5 Z M10.5 12 C10.2239 12 10 11.7761 10 11.5 C10 11.2239 10.2239 11 "
              "10.5 11 C10.7761 11 11 11.2239 11 11.5 C11 11.7761 10.7761 12 10.5 12 Z M12 11.5 C11.7239 11.5 11.5 "
              "11.2761 11.5 11 C11.5 10.7239 11.7239 10.5 12 10.5 C12.2761 10.5 12.5 10.7239 12.5 11 C12.5 11.2761 "
              "12.2761 11.5 12 11.5 Z",
              gradient("#F7E14B", "#F7DF3E", spanY(10.5, 12, 10.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M7 8 h7 v2 h-7 Z", gradient("#E12539", "#CA192C", spanY(8, 10, 10.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M10.5 9 m-1 0 a1 1 0 1 1 2 0 a1 1 0 1 1 -2 0", solid("#FFFFFF"), EvenOdd),
        layer("M6.5 3.5 C6.5 3.5 8.5 3 10.5 3 C12.5 3 14.5 3.5 14.5 3.5 L14 5.5 C14 5.5 12.25 5 10.5 5 C8.75 5 7 5.5 "
              "7 5.5 L6.5 3.5 Z",
              gradient("#F7E14B", "#F7DF3E", spanY(3, 5.5, 10.5)), EvenOdd),
        layer("M10.5 4.5 C10.2239 4.5 10 4.2761 10 4 C10 3.7239 10.2239 3.5 10.5 3.5 C10.7761 3.5 11 3.7239 11 4 C11 "
              "4.2761 10.7761 4.5 10.5 4.5 Z M12.5 4.5 C12.2239 4.5 12 4.2761 12 4 C12 3.7239 12.2239 3.5 12.5 3.5 "
              "C12.7761 3.5 13 3.7239 13 4 C13 4.2761 12.7761 4.5 12.5 4.5 Z M8.5 4.5 C8.2239 4.5 8 4.2761 8 4 C8 "
              "3.7239 8.2239 3.5 8.5 3.5 C8.7761 3.5 9 3.7239 9 4 C9 4.2761 8.7761 4.5 8.5 4.5 Z",
              solid("#5E5216"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Bl", Rows);
    return image;
}

} // namespace tanvex::common::flags
