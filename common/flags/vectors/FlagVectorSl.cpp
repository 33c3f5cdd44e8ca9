// Sierra Leone: green, white and blue bands.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSl()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v5h-21Z", gradient("#FF35CE4F", "#FF2AB441"), EvenOdd),
        layer("M0 10h21v5h-21Z", gradient("#FF1C87DB", "#FF1175C4"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sl", Rows);
    return image;
}

} // namespace tanvex::common::flags
