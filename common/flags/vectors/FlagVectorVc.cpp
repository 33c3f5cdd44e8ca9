// Saint Vincent and the Grenadines: blue, yellow and green vertical bands with three green diamonds set in a V.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorVc()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#FF08C47A", "#FF009F60", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#FF0C87E1", "#FF0073C7", spanY(0, 15, 3.5)), EvenOdd),
        layer("M6 0 h9 v15 h-9 Z", gradient("#FFFFD147", "#FFFECA2F", spanY(0, 15, 10.5)), EvenOdd),
        layer("M11 6 L12.5 3 L14 6 L12.5 9 Z M7 6 L8.5 3 L10 6 L8.5 9 Z M9 10 L10.5 7 L12 10 L10.5 13 Z",
              gradient("#FF00C778", "#FF009F60", spanY(3, 13, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Vc", Rows);
    return image;
}

} // namespace tanvex::common::flags
