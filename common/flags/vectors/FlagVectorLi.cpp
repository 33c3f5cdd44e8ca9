// Liechtenstein: two horizontal bands, blue over red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLi()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v8 h-21 Z", gradient("#0A3B97", "#042E7D", spanY(0, 8, 10.5)), EvenOdd),
        layer("M0 8 h21 v7 h-21 Z", gradient("#E6273E", "#CC162C", spanY(8, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Li", Rows);
    return image;
}

} // namespace tanvex::common::flags
