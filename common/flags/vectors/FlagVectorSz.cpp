// Eswatini: blue, yellow and red bands with a white and black shield and two discs in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSz()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v3h-21Z", gradient("#FF486BCA", "#FF3E5FBA"), EvenOdd),
        layer("M0 12h21v3h-21Z", gradient("#FF486BCA", "#FF3E5FBA"), EvenOdd),
        layer("M0 3h21v9h-21Z", gradient("#FFFFDF20", "#FFFFDA00"), EvenOdd),
        layer("M0 4h21v7h-21Z", gradient("#FFCF1615", "#FFB20D0C"), EvenOdd),
        layer("M6 7.5a4.5 2.5 0 1 0 9 0a4.5 2.5 0 1 0 -9 0Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        groupBegins,
        layer("M11 5l-5 0l0 5l4 0Z", gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M11.5 7.5m-1 0a1 1 0 1 1 2 0a1 1 0 1 1 -2 0", solid("#FF1A1A1A"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M9.5 7.5m-1 0a1 1 0 1 1 2 0a1 1 0 1 1 -2 0", solid("#FFF6F6F6"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Sz", Rows);
    return image;
}

} // namespace tanvex::common::flags
