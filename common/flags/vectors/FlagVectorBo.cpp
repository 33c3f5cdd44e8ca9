// Bolivia: three equal horizontal bands, red, yellow and green.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBo()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10 h21 v5 h-21 Z", gradient("#058C3F", "#007A34", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#E63426", "#D52B1E", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFEB1F", "#FAE400", spanY(5, 10, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bo", Rows);
    return image;
}

} // namespace tanvex::common::flags
