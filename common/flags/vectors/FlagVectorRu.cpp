// Russia: three horizontal bands, white, blue and red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorRu()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 5h21v5h-21Z", gradient("#FF0C47B7", "#FF073DA4"), EvenOdd),
        layer("M0 10h21v5h-21Z", gradient("#FFE53B35", "#FFD32E28"), EvenOdd),
        layer("M0 0h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ru", Rows);
    return image;
}

} // namespace tanvex::common::flags
