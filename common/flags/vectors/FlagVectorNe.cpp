// Niger: orange, white and green bands with an orange disc in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNe()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#F0642F", "#DF531D", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#2DCC45", "#1FAF35", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 10.5 7.5 m -2 0 a 2 2 0 1 1 4 0 a 2 2 0 1 1 -4 0",
              gradient("#E85C27", "#DF531D", spanY(5.5, 9.5, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ne", Rows);
    return image;
}

} // namespace tanvex::common::flags
