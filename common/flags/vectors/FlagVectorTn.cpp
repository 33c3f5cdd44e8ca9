// Tunisia: a red field with a white disc; a red crescent and a red star show through holes in the disc.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FFE92434", "#FFE11324", spanY(0, 15, 10.5)), EvenOdd),
        // The crescent and the star lie inside the disc and cut holes in it.
        layer("M11.8584 4.2734 C11.4282 4.0932 10.9664 4 10.5 4 C8.567 4 7 5.567 7 7.5 C7 9.433 8.567 11 10.5 11 "
              "C10.9664 11 11.4282 10.9068 11.8584 10.7266 C10.2269 10.5283 9 9.1435 9 7.5 "
              "C9 5.8565 10.2269 4.4717 11.8584 4.2734 Z M10.5 12 C8.0147 12 6 9.9853 6 7.5 C6 5.0147 8.0147 3 10.5 3 "
              "C12.9853 3 15 5.0147 15 7.5 C15 9.9853 12.9853 12 10.5 12 Z M12.2656 8.3776 L13.6181 8.8828 "
              "L12.8427 7.665 L13.7411 6.5349 L12.3433 6.896 L11.5461 5.6923 L11.4576 7.1333 L10.0665 7.5195 "
              "L11.4096 8.049 L11.347 9.4913 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(3, 12, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tn", Rows);
    return image;
}

} // namespace tanvex::common::flags
