// Bhutan: yellow over the upper hoist half and orange over the lower fly half.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FF5F38", "#FD5026", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 15 l21 -15 l-21 0 Z", gradient("#FFD951", "#FFD43B", spanY(0, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bt", Rows);
    return image;
}

} // namespace tanvex::common::flags
