// Ghana: red, gold and green bands with a black star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGh()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#E71F37", "#CC162C"), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#118B56", "#0B6B41"), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FDD64C", "#FCD036"), EvenOdd),
        layer("M10.5 8.7088 L9.0305 9.7726 L9.5881 8.0463 L8.1223 6.9775 L9.9364 6.9744 L10.5 5.2501 L11.0636 6.9744 "
              "L12.8777 6.9775 L11.4119 8.0463 L11.9695 9.7726 Z",
              gradient("#262626", "#0D0D0D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gh", Rows);
    return image;
}

} // namespace tanvex::common::flags
