// Austria: three equal horizontal bands, red, white and red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#F64253", "#EA2D3F", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#F64253", "#EA2D3F", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"At", Rows);
    return image;
}

} // namespace tanvex::common::flags
