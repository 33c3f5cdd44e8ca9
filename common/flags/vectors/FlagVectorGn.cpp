// Guinea: three vertical bands, red, yellow and green.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#1DBE5E", "#169E4D"), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#E72B42", "#CC162C"), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFD952", "#FCD036"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gn", Rows);
    return image;
}

} // namespace tanvex::common::flags
