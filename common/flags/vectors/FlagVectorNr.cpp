// Nauru: a blue field with a narrow yellow stripe and a white ten-pointed star below it.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#0744A7", "#00307D", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 6 h21 v2 h-21 Z", gradient("#FCC747", "#FEC539", spanY(6, 8, 10.5)), EvenOdd),
        layer("M 5.5 12.25 l -0.7725 1.1276 l 0.0378 -1.3664 l -1.2878 0.4582 l 0.8337 -1.0832 l -1.3112 -0.3863 "
              "l 1.3112 -0.3863 l -0.8337 -1.0832 l 1.2878 0.4582 l -0.0378 -1.3664 l 0.7725 1.1276 l 0.7725 -1.1276 "
              "l -0.0378 1.3664 l 1.2878 -0.4582 l -0.8337 1.0832 l 1.3112 0.3863 l -1.3112 0.3863 l 0.8337 1.0832 "
              "l -1.2878 -0.4582 l 0.0378 1.3664 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(8.6222, 13.3776, 5.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Nr", Rows);
    return image;
}

} // namespace tanvex::common::flags
