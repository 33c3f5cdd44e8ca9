// Namibia: a red band with white edges rising from the lower hoist to the upper fly, a blue triangle with a gold
// sun above it and a green triangle below it.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Each outline but the red band is laid first in black, then in its colour over it.
        layer("M 0.0015 10.0039 l 21 -10 l -21 0 Z", solid("#000000"), EvenOdd),
        layer("M 0.0015 10.0039 l 21 -10 l -21 0 Z",
              gradient("#0C4799", "#05387E", spanY(0.0038995743, 10.0039, 10.501499)), EvenOdd),
        layer("M 3.5015 4.5039 l -0.7654 0.8478 l 0.0583 -1.1407 l -1.1407 0.0583 l 0.8478 -0.7654 l -0.8478 -0.7654 "
              "l 1.1407 0.0583 l -0.0583 -1.1407 l 0.7654 0.8478 l 0.7654 -0.8478 l -0.0583 1.1407 l 1.1407 -0.0583 "
              "l -0.8478 0.7654 l 0.8478 0.7654 l -1.1407 -0.0583 l 0.0583 1.1407 Z",
              solid("#000000"), EvenOdd),
        layer("M 3.5015 4.5039 l -0.7654 0.8478 l 0.0583 -1.1407 l -1.1407 0.0583 l 0.8478 -0.7654 l -0.8478 -0.7654 "
              "l 1.1407 0.0583 l -0.0583 -1.1407 l 0.7654 0.8478 l 0.7654 -0.8478 l -0.0583 1.1407 l 1.1407 -0.0583 "
              "l -0.8478 0.7654 l 0.8478 0.7654 l -1.1407 -0.0583 l 0.0583 1.1407 Z",
              gradient("#FFD243", "#FFCD2F", spanY(1.6561, 5.3517, 3.5015001)), EvenOdd),
        layer("M 0.0015 15.0039 l 21 0 l 0 -10 Z", solid("#000000"), EvenOdd),
        layer("M 0.0015 15.0039 l 21 0 l 0 -10 Z", gradient("#1BAC55", "#149447", spanY(5.0038996, 15.0039, 10.501499)),
              EvenOdd),
        layer("M 2.3133 17.004 l 20.3162 -12.695 l -3.9398 -6.305 l -20.3163 12.695 Z", solid("#000000"), EvenOdd),
        layer("M 2.3133 17.004 l 20.3162 -12.695 l -3.9398 -6.305 l -20.3163 12.695 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(-1.9959998, 17.004, 10.50145)), EvenOdd),
        layer("M -0.4704 17.3079 l 24.5934 -15.3677 l -2.6496 -4.2402 l -24.5934 15.3677 Z",
              gradient("#E52347", "#D01739", spanY(-2.3000002, 17.3079, 10.5015)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Na", Rows);
    return image;
}

} // namespace tanvex::common::flags
