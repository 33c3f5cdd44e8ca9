// Somalia: a light-blue field with a white star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSo()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FF5D9FE9", "#FF458BDB"), EvenOdd),
        layer("M10.5 9.255l-2.645 1.8856l0.9759 -3.0983l-2.6106 -1.9329l3.2482 -0.0292l1.0316 -3.0802l1.0316 3.0802"
              "l3.2482 0.0292l-2.6107 1.9329l0.9759 3.0983Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"So", Rows);
    return image;
}

} // namespace tanvex::common::flags
