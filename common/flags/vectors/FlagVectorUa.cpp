// Ukraine: two horizontal bands, blue over yellow.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorUa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v8 h-21 Z", gradient("#FF156DD1", "#FF0D5EB9", spanY(0, 8, 10.5)), EvenOdd),
        layer("M0 8 h21 v7 h-21 Z", gradient("#FFFFD948", "#FFFFD430", spanY(8, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ua", Rows);
    return image;
}

} // namespace tanvex::common::flags
