// Georgia: a white field with a red cross and four small red crosses.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M9 6 L0 6 L0 9 L9 9 L9 15 L12 15 L12 9 L21 9 L21 6 L12 6 L12 0 L9 0 Z", gradient("#FF2B37", "#FD0D1B"),
              EvenOdd),
        layer("M16.2 2.7 L16 1.5 L17 1.5 L16.8 2.7 L18 2.5 L18 3.5 L16.8 3.3 L17 4.5 L16 4.5 L16.2 3.3 L15 3.5 L15 "
              "2.5 Z",
              solid("#FD0D1B"), EvenOdd),
        layer("M4.2 2.7 L4 1.5 L5 1.5 L4.8 2.7 L6 2.5 L6 3.5 L4.8 3.3 L5 4.5 L4 4.5 L4.2 3.3 L3 3.5 L3 2.5 Z",
              solid("#FD0D1B"), EvenOdd),
        layer("M4.2 11.7 L4 10.5 L5 10.5 L4.8 11.7 L6 11.5 L6 12.5 L4.8 12.3 L5 13.5 L4 13.5 L4.2 12.3 L3 12.5 L3 "
              "11.5 Z",
              solid("#FD0D1B"), EvenOdd),
        layer("M16.2 11.7 L16 10.5 L17 10.5 L16.8 11.7 L18 11.5 L18 12.5 L16.8 12.3 L17 13.5 L16 13.5 L16.2 12.3 L15 "
              "12.5 L15 11.5 Z",
              solid("#FD0D1B"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ge", Rows);
    return image;
}

} // namespace tanvex::common::flags
