// Bulgaria: three equal horizontal bands, white, green and red; the white band is added last.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 5 h21 v5 h-21 Z", gradient("#06A77C", "#00966E", spanY(5, 10, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#E32E19", "#D62612", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 5, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bg", Rows);
    return image;
}

} // namespace tanvex::common::flags
