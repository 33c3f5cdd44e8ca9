// Samoa: a red field with a blue canton bearing four white four-pointed stars and a small white dot.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Returns the shared flag picture, built from a fixed table of layers on the first call and handed
// out by reference on later ones.
const FlagImage& flagVectorWs()
{
    using namespace rows;
    // The third spanY argument is the horizontal middle of the shape: the stars run from x 2.2929
    // to 8.2071, so theirs is 5.25. The canton and the stars lie inside the red field, so they
    // come after it.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FFE31F37", "#FFCC162C", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 0 h11 v8 h-11 Z", gradient("#FF083B9A", "#FF042E7D", spanY(0, 8, 5.5)), EvenOdd),
        layer("M5 7 L4.2929 7.2071 L4.5 6.5 L4.2929 5.7929 L5 6 L5.7071 5.7929 L5.5 6.5 L5.7071 7.2071 Z M5 2 "
              "L4.2929 2.2071 L4.5 1.5 L4.2929 0.7929 L5 1 L5.7071 0.7929 L5.5 1.5 L5.7071 2.2071 Z M3 4.5 "
              "L2.2929 4.7071 L2.5 4 L2.2929 3.2929 L3 3.5 L3.7071 3.2929 L3.5 4 L3.7071 4.7071 Z M7.5 4 "
              "L6.7929 4.2071 L7 3.5 L6.7929 2.7929 L7.5 3 L8.2071 2.7929 L8 3.5 L8.2071 4.2071 Z M6.25 5.5 "
              "C6.1119 5.5 6 5.3881 6 5.25 C6 5.1119 6.1119 5 6.25 5 C6.3881 5 6.5 5.1119 6.5 5.25 "
              "C6.5 5.3881 6.3881 5.5 6.25 5.5 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(0.7929, 7.2071, 5.25)), EvenOdd),
    };
    // Initialised once, even when threads race.
    static const FlagImage image = buildFlag(u"Ws", Rows);
    return image;
}

} // namespace tanvex::common::flags
