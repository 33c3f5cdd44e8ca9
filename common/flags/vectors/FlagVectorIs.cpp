// Iceland: a blue field with a white cross and a narrower red cross inside it, the upright nearer the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorIs()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#0E4CB5", "#063B95", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 0 9 l 6 0 l 0 6 l 3 0 l 0 -6 l 12 0 l 0 -3 l -12 0 l 0 -6 l -3 0 l 0 6 l -6 0 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 0 8 l 7 0 l 0 7 l 1 0 l 0 -7 l 13 0 l 0 -1 l -13 0 l 0 -7 l -1 0 l 0 7 l -7 0 Z",
              gradient("#EB363A", "#D52B2F", spanY(0, 15, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Is", Rows);
    return image;
}

} // namespace tanvex::common::flags
