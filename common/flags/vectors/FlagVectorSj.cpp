// Svalbard and Jan Mayen: a red field with a blue cross edged in white, the upright nearer the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSj()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FFF14247", "#FFED2F35"), EvenOdd),
        layer("M0 9l6 0l0 6l3 0l0 -6l12 0l0 -3l-12 0l0 -6l-3 0l0 6l-6 0Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M0 8l7 0l0 7l1 0l0 -7l13 0l0 -1l-13 0l0 -7l-1 0l0 7l-7 0Z", gradient("#FF0A3A85", "#FF032A67"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sj", Rows);
    return image;
}

} // namespace tanvex::common::flags
