// Japan: a red disc in the middle of the white field.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorJp()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10.5 7.5 m-4.5 0 a4.5 4.5 0 1 1 9 0 a4.5 4.5 0 1 1 -9 0",
              gradient("#D81441", "#BB0831", spanY(3, 12, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Jp", Rows);
    return image;
}

} // namespace tanvex::common::flags
