// Mongolia: red, blue and red vertical bands with a yellow emblem in the hoist band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M7 0 h7 v15 h-7 Z", gradient("#146BBC", "#0B5396", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#E43642", "#C32A34", spanY(0, 15, 3.5)), EvenOdd),
        layer("M14 0 h7 v15 h-7 Z", gradient("#E43642", "#C32A34", spanY(0, 15, 17.5)), EvenOdd),
        layer("M 4 9 L 5 9 L 5 12 L 4 12 L 4 9 Z M 2 9 L 3 9 L 3 12 L 2 12 L 2 9 Z M 3 11 L 4 11 L 3.5 12 L 3 11 Z "
              "M 3 9 L 4 9 L 3.5 10 L 3 9 Z M 3 8 L 3.5 7.5 L 4 8 L 3 8 Z M 3.5 9 C 3.2239 9 3 8.7761 3 8.5 "
              "C 3 8.2239 3.2239 8 3.5 8 C 3.7761 8 4 8.2239 4 8.5 C 4 8.7761 3.7761 9 3.5 9 Z M 3.5 11 "
              "C 3.2239 11 3 10.7761 3 10.5 C 3 10.2239 3.2239 10 3.5 10 C 3.7761 10 4 10.2239 4 10.5 "
              "C 4 10.7761 3.7761 11 3.5 11 Z",
              gradient("#F8D246", "#F9CE2F", spanY(7.5, 12, 3.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mn", Rows);
    return image;
}

} // namespace tanvex::common::flags
