// Timor-Leste: a red field with a yellow and a black triangle at the hoist and a white star on the black.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTl()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FFFF323E", "#FFFD0D1B"), EvenOdd),
        layer("M0 0l13 7.5l-13 7.5Z", gradient("#FFFFCC51", "#FFFFC63C"), EvenOdd),
        layer("M0 0l9 7.5l-9 7.5Z", gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        layer("M4.4579 8.1183l-0.6632 1.4542l-0.3464 -1.5603l-1.588 -0.1814l1.3769 -0.8116l-0.3182 -1.5663"
              "l1.1974 1.0587l1.3913 -0.7867l-0.6369 1.4659l1.1781 1.0801Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tl", Rows);
    return image;
}

} // namespace tanvex::common::flags
