// Australia: a dark blue field with the Union Jack in the canton, a large star below it and five stars in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAu()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#0A17A7", "#030E88", spanY(0, 15, 10.5)), EvenOdd),
        shared(unionJackCanton),
        layer("M4.5 12.25 l-0.8817 0.4635 l0.1684 -0.9818 l-0.7133 -0.6953 l0.9857 -0.1432 l0.4408 -0.8932 l0.4408 "
              "0.8932 l0.9857 0.1432 l-0.7133 0.6953 l0.1684 0.9818 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M15 13 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 0.7071 "
              "l0.2071 0.7071 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M15 3.5 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 "
              "0.7071 l0.2071 0.7071 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M18 6.5 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 "
              "0.7071 l0.2071 0.7071 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M12 7.5 l-0.7071 0.2071 l0.2071 -0.7071 l-0.2071 -0.7071 l0.7071 0.2071 l0.7071 -0.2071 l-0.2071 "
              "0.7071 l0.2071 0.7071 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M16.5 8.75 l-0.3536 0.1036 l0.1036 -0.3536 l-0.1036 -0.3536 l0.3536 0.1036 l0.3536 -0.1036 l-0.1036 "
              "0.3536 l0.1036 0.3536 Z",
              solid("#FFFFFF"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Au", Rows);
    return image;
}

} // namespace tanvex::common::flags
