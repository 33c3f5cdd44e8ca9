// Benin: a green band at the hoist beside a yellow band over a red band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBj()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 7 h21 v8 h-21 Z", gradient("#F12641", "#E71834", spanY(7, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v7 h-21 Z", gradient("#FFD648", "#FCD036", spanY(0, 7, 10.5)), EvenOdd),
        layer("M0 0 h8 v15 h-8 Z", gradient("#17A668", "#118653", spanY(0, 15, 4)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bj", Rows);
    return image;
}

} // namespace tanvex::common::flags
