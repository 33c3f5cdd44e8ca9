// Armenia: three equal horizontal bands, red, blue and orange; the middle band is added first.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 5 h21 v5 h-21 Z", gradient("#1047B9", "#06379D", spanY(5, 10, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#F01C31", "#D70A1F", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#F5B23E", "#F0A728", spanY(10, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Am", Rows);
    return image;
}

} // namespace tanvex::common::flags
