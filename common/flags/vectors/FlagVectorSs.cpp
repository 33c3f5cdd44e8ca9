// South Sudan: black, white, red, white and green stripes with a blue triangle at the hoist bearing a yellow
// star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSs()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v4h-21Z", gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFE22A32", "#FFD61C24"), EvenOdd),
        layer("M0 4h21v1h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M0 11h21v4h-21Z", gradient("#FF2CA244", "#FF218736"), EvenOdd),
        layer("M0 10h21v1h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M0 0l10 7.5l-10 7.5Z", gradient("#FF185AC6", "#FF104CAD"), EvenOdd),
        layer("M3.8362 7.987l-0.6835 1.2802l-0.2044 -1.4368l-1.4288 -0.2545l1.3033 -0.6384l-0.1995 -1.4375"
              "l1.0099 1.0422l1.3055 -0.634l-0.6791 1.2826l1.0063 1.0457Z",
              gradient("#FFFDE14A", "#FFFCDC34"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ss", Rows);
    return image;
}

} // namespace tanvex::common::flags
