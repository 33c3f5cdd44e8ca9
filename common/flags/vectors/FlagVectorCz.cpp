// Czechia: a white band over a red band with a blue triangle at the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCz()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // The bands meet at y 7, not at half the height.
        layer("M 0,7 h 21 v 8 h -21 Z", gradient("#FFE8252A", "#FFD7151A"), EvenOdd),
        layer("M 0,0 h 21 v 7 h -21 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 0,0 l 10,7.5 l -10,7.5 Z", gradient("#FF17579E", "#FF10457F"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cz", Rows);
    return image;
}

} // namespace tanvex::common::flags
