// Cameroon: green, red and yellow vertical bands with a yellow star in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Covered by the two bands above it.
        layer("M 10,0 h 11 v 15 h -11 Z", gradient("#FFFFDC44", "#FFFDD216"), EvenOdd),
        layer("M 0,0 h 7 v 15 h -7 Z", gradient("#FF059170", "#FF007B5E"), EvenOdd),
        layer("M 7,0 h 7 v 15 h -7 Z", gradient("#FFE21A30", "#FFCE1126"), EvenOdd),
        layer("M 14,0 h 7 v 15 h -7 Z", gradient("#FFFFDC44", "#FFFDD216"), EvenOdd),
        layer("M 10.5,8.475 l -1.4695,1.0475 l 0.5422,-1.7213 l -1.4504,-1.0738 l 1.8046,-0.0162 l 0.5731,-1.7112 l "
              "0.5731,1.7112 l 1.8046,0.0162 l -1.4504,1.0738 l 0.5422,1.7213 Z",
              gradient("#FFFFDC42", "#FFFDD217"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cm", Rows);
    return image;
}

} // namespace tanvex::common::flags
