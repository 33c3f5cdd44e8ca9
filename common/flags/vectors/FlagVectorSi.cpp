// Slovenia: white, blue and red bands, the blue rising into the white as an arched tab over a white disc.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSi()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 3h21v7h-21Z", gradient("#FF0C47B7", "#FF073DA4"), EvenOdd),
        layer("M0 10h21v5h-21Z", gradient("#FFE53B35", "#FFD32E28"), EvenOdd),
        layer("M0 5L0 0L21 0L21 5L6.933 5L6.933 4C6.933 4 6.2278 3.5 5.5 3.5C4.7722 3.5 4 4 4 4L4 5L0 5ZM5.5 7"
              "C4.9477 7 4.5 6.5523 4.5 6C4.5 5.4477 4.9477 5 5.5 5C6.0523 5 6.5 5.4477 6.5 6"
              "C6.5 6.5523 6.0523 7 5.5 7Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Si", Rows);
    return image;
}

} // namespace tanvex::common::flags
