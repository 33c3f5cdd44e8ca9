// Mauritius: red, blue, yellow and green bands.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMu()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 12 h21 v3 h-21 Z", gradient("#1DBB63", "#17A455", spanY(12, 15, 10.5)), EvenOdd),
        layer("M0 4 h21 v4 h-21 Z", gradient("#222B82", "#1B236C", spanY(4, 8, 10.5)), EvenOdd),
        layer("M0 8 h21 v4 h-21 Z", gradient("#FFD741", "#FFD430", spanY(8, 12, 10.5)), EvenOdd),
        layer("M0 0 h21 v4 h-21 Z", gradient("#F4374A", "#E92C3F", spanY(0, 4, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mu", Rows);
    return image;
}

} // namespace tanvex::common::flags
