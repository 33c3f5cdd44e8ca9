// Trinidad and Tobago: a red field crossed from the top left to the bottom right by a black band with white
// borders.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M-0.0045 0.0046 h21 v15 h-21 Z", gradient("#FFED233C", "#FFCC162C", spanY(0.0046, 15.0046, 10.4955)),
              EvenOdd),
        layer("M-1.5 -1 L5.6437 -4.0607 L20.744 13.9352 L22.9999 16.0001 L15.3472 19.0701 L0.5225 1.4027 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(-4.0607, 19.0701, 10.7499)), EvenOdd),
        layer("M17.9008 20.2192 L-0.74 -1.9961 L3.0902 -5.21 L21.731 17.0053 Z",
              gradient("#FF262626", "#FF0D0D0D", spanY(-5.21, 20.2192, 10.4955)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tt", Rows);
    return image;
}

} // namespace tanvex::common::flags
