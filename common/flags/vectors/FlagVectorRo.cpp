// Romania: three vertical bands, blue, yellow and red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorRo()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0h11v15h-11Z", gradient("#FFE5253D", "#FFCC162C"), EvenOdd),
        layer("M0 0h7v15h-7Z", gradient("#FF0A3D9C", "#FF042E7D"), EvenOdd),
        layer("M7 0h7v15h-7Z", gradient("#FFFFD955", "#FFFCD036"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ro", Rows);
    return image;
}

} // namespace tanvex::common::flags
