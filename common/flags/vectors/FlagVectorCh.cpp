// Switzerland: a red field with a white cross.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCh()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // The one gradient here that runs upward.
        layer("M0 0 h21 v15 h-21 Z", gradient("#FF0000", "#FF3131", spanFrom(10.5, 15, 10.5, 4.592426e-16)), EvenOdd),
        // The cross, its outer corners rounded.
        layer("M9 9 L6.2558 9 C6.1145 9 6 8.8855 6 8.7442 L6 6.2558 C6 6.1145 6.1145 6 6.2558 6 L9 6 L9 3.2558 C9 "
              "3.1145 9.1145 3 9.2558 3 L11.7442 3 C11.8855 3 12 3.1145 12 3.2558 L12 6 L14.7442 6 C14.8855 6 15 "
              "6.1145 15 6.2558 L15 8.7442 C15 8.8855 14.8855 9 14.7442 9 L12 9 L12 11.7442 C12 11.8855 11.8855 12 "
              "11.7442 12 L9.2558 12 C9.1145 12 9 11.8855 9 11.7442 L9 9 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(3, 12, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ch", Rows);
    return image;
}

} // namespace tanvex::common::flags
