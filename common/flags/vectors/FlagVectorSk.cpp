// Slovakia: white, blue and red bands with a white-edged red shield bearing a white double cross over a blue
// mound.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSk()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 5h21v5h-21Z", gradient("#FF0C47B7", "#FF073DA4"), EvenOdd),
        layer("M0 10h21v5h-21Z", gradient("#FFE53B35", "#FFD32E28"), EvenOdd),
        layer("M0 0h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M5.2514 2 L9.7486 2 C10.95 2 11.7394 2.7037 11.7878 3.9629 L11.9607 8.4602 "
              "C11.9866 9.1348 11.6088 10.2952 10.8913 10.9102 L9.2968 12.2769 "
              "C8.2902 13.1397 6.7098 13.1397 5.7032 12.2769 L4.1087 10.9102 "
              "C3.3912 10.2952 3.0134 9.1348 3.0393 8.4602 L3.2122 3.9629 C3.2606 2.7037 4.05 2 5.2514 2 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(2, 13.1397, 7.5)), NonZero),
        layer("M9.7486 3 C10.45 3 10.77 3.4 10.7885 4.0014 L10.9615 8.4986 C10.98 9.1 10.75 9.7 10.2406 10.151 "
              "L8.646 11.5177 C8 12.0602 7 12.0602 6.354 11.5177 L4.7594 10.151 C4.25 9.7 4.02 9.1 4.0385 8.4986 "
              "L4.2115 4.0014 C4.23 3.4 4.55 3 5.2514 3 L9.7486 3 Z",
              gradient("#FFF73744", "#FFEC212F", spanY(3, 12.0602, 7.5)), EvenOdd),
        groupBegins,
        layer("M7 4.25 C7 4.1 7.1 4 7.25 4 L7.75 4 C7.9 4 8 4.1 8 4.25 L8 4.75 C8 4.9 8.1 5 8.25 5 L8.75 5 "
              "C8.9 5 9 5.1 9 5.25 L9 5.75 C9 5.9 8.9 6 8.75 6 L8.25 6 C8.1 6 8 6.1 8 6.25 L8 6.75 "
              "C8 6.9 8.1 7 8.25 7 L9.25 7 C9.4 7 9.5 7.1 9.5 7.25 L9.5 7.75 C9.5 7.9 9.4 8 9.25 8 L8.25 8 "
              "C8.1 8 8 8.1 8 8.25 L8 9.75 C8 9.9 7.9 10 7.75 10 L7.25 10 C7.1 10 7 9.9 7 9.75 L7 8.25 "
              "C7 8.1 6.9 8 6.75 8 L5.75 8 C5.6 8 5.5 7.9 5.5 7.75 L5.5 7.25 C5.5 7.1 5.6 7 5.75 7 L6.75 7 "
              "C6.9 7 7 6.9 7 6.75 L7 6.25 C7 6.1 6.9 6 6.75 6 L6.25 6 C6.1 6 6 5.9 6 5.75 L6 5.25 "
              "C6 5.1 6.1 5 6.25 5 L6.75 5 C6.9 5 7 4.9 7 4.75 L7 4.25 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(4, 10, 7.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M6.5973 10.0691C5.3816 10.2606 4.5 10.8288 4.5 11.5C4.5 12.3284 5.8431 13 7.5 13"
              "C9.1569 13 10.5 12.3284 10.5 11.5C10.5 10.8288 9.6184 10.2606 8.4027 10.0691"
              "C8.2417 9.7325 7.898 9.5 7.5 9.5C7.102 9.5 6.7583 9.7325 6.5973 10.0691Z",
              solid("#FF1251A1"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Sk", Rows);
    return image;
}

} // namespace tanvex::common::flags
