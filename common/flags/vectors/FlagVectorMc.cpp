// Monaco: two horizontal bands, red over white.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMc()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v8 h-21 Z", gradient("#EA233B", "#CC162C", spanY(0, 8, 10.5)), EvenOdd),
        layer("M0 8 h21 v7 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(8, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mc", Rows);
    return image;
}

} // namespace tanvex::common::flags
