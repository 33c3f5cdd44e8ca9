// Yemen: red, white and black bands.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds the flag picture on the first call and returns that same object from then on.
const FlagImage& flagVectorYe()
{
    using namespace rows;
    // The bands only share edges, at y 5 and 10, so none covers another.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#FFE32138", "#FFCC162C", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#FF262626", "#FF0D0D0D", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFFFF", "#FFF0F0F0", spanY(5, 10, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ye", Rows);
    return image;
}

} // namespace tanvex::common::flags
