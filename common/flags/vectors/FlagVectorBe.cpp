// Belgium: three vertical bands, black, yellow and red.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#FF4453", "#EE2A39", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#262626", "#0D0D0D", spanY(0, 15, 3.5)), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFCF3C", "#FECB2F", spanY(0, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Be", Rows);
    return image;
}

} // namespace tanvex::common::flags
