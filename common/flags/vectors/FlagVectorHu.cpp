// Hungary: three horizontal bands, red, white and green.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds Hungary's flag once from three bands, each 5 high, and returns that image on every call;
// the bands share edges at y 5 and 10 without overlapping.
const FlagImage& flagVectorHu()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#E03D52", "#CD2A3F"), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#5A9165", "#44704D"), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Hu", Rows);
    return image;
}

} // namespace tanvex::common::flags
