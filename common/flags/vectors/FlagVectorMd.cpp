// Moldova: blue, yellow and red vertical bands with a small brown shield in the yellow band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMd()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#EB1C43", "#CA1134", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#115BCB", "#094AAC", spanY(0, 15, 3.5)), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", solid("#000000"), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFD953", "#FFD130", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 9 6 L 10 6 L 10.5 4.5 L 11 6 L 12 6 L 12 9 L 10.5 10 L 9 9 L 9 6 Z M 10 7 L 10 8.5 L 11 8.5 L 11 7 "
              "L 10 7 Z",
              solid("#AF7F59"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Md", Rows);
    return image;
}

} // namespace tanvex::common::flags
