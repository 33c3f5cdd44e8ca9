// Tonga: a red field with a white canton bearing a red cross with rounded arm ends.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTo()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FFE20F1B", "#FFC00711", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 0 h12 v8 h-12 Z", gradient("#FFFFFFFF", "#FFF0F0F0", spanY(0, 8, 6)), EvenOdd),
        layer("M7 3 L7 1.2578 C7 1.1041 6.8902 1 6.7548 1 L5.2452 1 C5.1075 1 5 1.1154 5 1.2578 L5 3 L3.2578 3 "
              "C3.1041 3 3 3.1098 3 3.2452 L3 4.7548 C3 4.8925 3.1154 5 3.2578 5 L5 5 L5 6.7422 "
              "C5 6.8959 5.1098 7 5.2452 7 L6.7548 7 C6.8925 7 7 6.8846 7 6.7422 L7 5 L8.7422 5 "
              "C8.8959 5 9 4.8902 9 4.7548 L9 3.2452 C9 3.1075 8.8846 3 8.7422 3 L7 3 Z",
              gradient("#FFDF101B", "#FFC00711", spanY(1, 7, 6)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"To", Rows);
    return image;
}

} // namespace tanvex::common::flags
