// Sweden: a blue field with a yellow cross, the upright nearer the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FF157CBB", "#FF0E6CA5"), EvenOdd),
        layer("M0 9l6 0l0 6l3 0l0 -6l12 0l0 -3l-12 0l0 -6l-3 0l0 6l-6 0Z", gradient("#FFFFD34D", "#FFFECB2F"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Se", Rows);
    return image;
}

} // namespace tanvex::common::flags
