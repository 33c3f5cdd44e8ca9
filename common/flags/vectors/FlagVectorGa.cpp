// Gabon: three horizontal bands, green, yellow and blue.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 5 h -21 Z", gradient("#FF09B470", "#FF019F60"), EvenOdd),
        layer("M 0,10 h 21 v 5 h -21 Z", gradient("#FF508CDE", "#FF3A75C5"), EvenOdd),
        layer("M 0,5 h 21 v 5 h -21 Z", gradient("#FFFFD935", "#FFFDD216"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ga", Rows);
    return image;
}

} // namespace tanvex::common::flags
