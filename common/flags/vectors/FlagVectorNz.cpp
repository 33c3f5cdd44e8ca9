// New Zealand: a blue field with the Union Jack in the canton and the four red stars of the Southern Cross in
// the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNz()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#0A17A7", "#030E88", spanY(0, 15, 10.5)), EvenOdd),
        shared(unionJackCanton),
        layer("M 15 13 l -0.7071 0.2071 l 0.2071 -0.7071 l -0.2071 -0.7071 l 0.7071 0.2071 l 0.7071 -0.2071 "
              "l -0.2071 0.7071 l 0.2071 0.7071 Z",
              solid("#CA1931"), EvenOdd),
        layer("M 15 3.5 l -0.7071 0.2071 l 0.2071 -0.7071 l -0.2071 -0.7071 l 0.7071 0.2071 l 0.7071 -0.2071 "
              "l -0.2071 0.7071 l 0.2071 0.7071 Z",
              solid("#CA1931"), EvenOdd),
        layer("M 18 6.5 l -0.7071 0.2071 l 0.2071 -0.7071 l -0.2071 -0.7071 l 0.7071 0.2071 l 0.7071 -0.2071 "
              "l -0.2071 0.7071 l 0.2071 0.7071 Z",
              solid("#CA1931"), EvenOdd),
        layer("M 12 7.5 l -0.7071 0.2071 l 0.2071 -0.7071 l -0.2071 -0.7071 l 0.7071 0.2071 l 0.7071 -0.2071 "
              "l -0.2071 0.7071 l 0.2071 0.7071 Z",
              solid("#CA1931"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Nz", Rows);
    return image;
}

} // namespace tanvex::common::flags
