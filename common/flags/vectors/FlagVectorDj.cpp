// Djibouti: a light blue band over a green band, a white triangle at the hoist with a red star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorDj()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // The bands meet at y 7, not at half the height.
        layer("M 0,7 h 21 v 8 h -21 Z", gradient("#FF1DC837", "#FF13AD2B"), EvenOdd),
        layer("M 0,0 h 21 v 7 h -21 Z", gradient("#FF82C5F5", "#FF6AB3E8"), EvenOdd),
        layer("M 0,0 l 10,7.5 l -10,7.5 Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 3.5,8.475 l -1.4695,1.0475 l 0.5422,-1.7213 l -1.4504,-1.0738 l 1.8046,-0.0162 l 0.5731,-1.7112 l "
              "0.5731,1.7112 l 1.8046,0.0162 l -1.4504,1.0738 l 0.5422,1.7213 Z",
              gradient("#FFE21C21", "#FFD7151A"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Dj", Rows);
    return image;
}

} // namespace tanvex::common::flags
