// Palau: a light-blue field with a yellow disc set towards the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPw()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FF65C6EE", "#FF4FAED5"), EvenOdd),
        layer("M9.5 7.5m-4.5 0a4.5 4.5 0 1 1 9 0a4.5 4.5 0 1 1 -9 0", gradient("#FFFFE044", "#FFFFDD32"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Pw", Rows);
    return image;
}

} // namespace tanvex::common::flags
