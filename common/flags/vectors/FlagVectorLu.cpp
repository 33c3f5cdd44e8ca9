// Luxembourg: red, white and light-blue bands.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLu()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#F14455", "#EB2D3F", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#29B4EE", "#1AA3DC", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Lu", Rows);
    return image;
}

} // namespace tanvex::common::flags
