// Brunei: a yellow field crossed by a white and a black band falling from the upper hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#F7E250", "#F7DF38", spanY(0, 15, 10.5)), EvenOdd),
        layer("M-2.0995 -0.2784 l27.2511 9.9186 l-1.0261 2.8191 l-27.2511 -9.9186 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(-0.2784, 12.459299, 11.013)), EvenOdd),
        layer("M-3.1255 2.5407 l27.2511 9.9186 l-1.0261 2.8191 l-27.2511 -9.9186 Z",
              gradient("#262626", "#0D0D0D", spanY(2.5407, 15.2784, 9.987)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bn", Rows);
    return image;
}

} // namespace tanvex::common::flags
