// Singapore: a red band over a white band, with a white crescent and five white discs in the red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v8h-21Z", gradient("#FFE12237", "#FFCE1126"), EvenOdd),
        layer("M0 8h21v7h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M6.8736 1.6569 C6.594 1.5533 6.2982 1.5 6 1.5 C4.6193 1.5 3.5 2.6193 3.5 4 C3.5 5.3807 4.6193 6.5 6 6.5 "
              "C6.2982 6.5 6.594 6.4467 6.8736 6.3431 C6.3417 6.7683 5.681 7 5 7 C3.3431 7 2 5.6569 2 4 "
              "C2 2.3431 3.3431 1 5 1 C5.681 1 6.3417 1.2317 6.8736 1.6569 L6.8736 1.6569 Z M5.5 4 "
              "C5.2239 4 5 3.7761 5 3.5 C5 3.2239 5.2239 3 5.5 3 C5.7761 3 6 3.2239 6 3.5 C6 3.7761 5.7761 4 5.5 4 Z "
              "M6.5 6 C6.2239 6 6 5.7761 6 5.5 C6 5.2239 6.2239 5 6.5 5 C6.7761 5 7 5.2239 7 5.5 "
              "C7 5.7761 6.7761 6 6.5 6 Z M8.5 6 C8.2239 6 8 5.7761 8 5.5 C8 5.2239 8.2239 5 8.5 5 "
              "C8.7761 5 9 5.2239 9 5.5 C9 5.7761 8.7761 6 8.5 6 Z M9.5 4 C9.2239 4 9 3.7761 9 3.5 "
              "C9 3.2239 9.2239 3 9.5 3 C9.7761 3 10 3.2239 10 3.5 C10 3.7761 9.7761 4 9.5 4 Z M7.5 2.5 "
              "C7.2239 2.5 7 2.2761 7 2 C7 1.7239 7.2239 1.5 7.5 1.5 C7.7761 1.5 8 1.7239 8 2 "
              "C8 2.2761 7.7761 2.5 7.5 2.5 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(1, 7, 6)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sg", Rows);
    return image;
}

} // namespace tanvex::common::flags
