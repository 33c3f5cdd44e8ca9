// Gambia: red, blue and green bands with white lines between them.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#DF2237", "#CE1126"), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#4B9334", "#3B7828"), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M0 6 h21 v3 h-21 Z", gradient("#1526A7", "#0C1B8D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gm", Rows);
    return image;
}

} // namespace tanvex::common::flags
