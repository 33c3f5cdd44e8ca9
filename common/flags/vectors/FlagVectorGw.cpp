// Guinea-Bissau: a red band at the hoist with a black star beside yellow over green.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGw()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 7 h21 v8 h-21 Z", gradient("#1AB558", "#169E4D"), EvenOdd),
        layer("M0 0 h21 v7 h-21 Z", gradient("#FFD952", "#FCD036"), EvenOdd),
        layer("M0 0 h8 v15 h-8 Z", gradient("#E72B42", "#CC162C"), EvenOdd),
        layer("M4 8.4588 l-1.4695 1.0638 l0.5576 -1.7263 l-1.4658 -1.0688 l1.8141 -0.0031 l0.5636 -1.7243 l0.5636 "
              "1.7243 l1.8141 0.0031 l-1.4658 1.0688 l0.5576 1.7263 Z",
              gradient("#262626", "#0D0D0D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gw", Rows);
    return image;
}

} // namespace tanvex::common::flags
