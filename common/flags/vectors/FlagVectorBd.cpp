// Bangladesh: a green field with a red disc towards the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBd()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#128363", "#0C6A4F", spanY(0, 15, 10.5)), EvenOdd),
        // Not closed: filling closes it.
        layer("M9.5 7.5 m-4.5 0 a4.5 4.5 0 1 1 9 0 a4.5 4.5 0 1 1 -9 0",
              gradient("#F23C53", "#F22E46", spanY(3, 12, 9.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bd", Rows);
    return image;
}

} // namespace tanvex::common::flags
