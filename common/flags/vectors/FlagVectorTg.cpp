// Togo: green and yellow stripes with a red canton bearing a white star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FFFFD44D", "#FFFFCD2F"), EvenOdd),
        layer("M9 0L21 0L21 3L9 3L9 0ZM9 6L21 6L21 9L9 9L9 6ZM0 12L21 12L21 15L0 15L0 12Z",
              gradient("#FF159A74", "#FF0C6A4F"), EvenOdd),
        layer("M0 0h9v9h-9Z", gradient("#FFED1F45", "#FFD01739"), EvenOdd),
        layer("M4.5 5.67l-1.7634 1.2571l0.6506 -2.0655l-1.7404 -1.2886l2.1655 -0.0195l0.6877 -2.0535l0.6877 2.0535"
              "l2.1655 0.0195l-1.7404 1.2886l0.6506 2.0655Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tg", Rows);
    return image;
}

} // namespace tanvex::common::flags
