// Mexico: green, white and red vertical bands with a brown oval between the ends of an olive wreath.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMx()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#E3283E", "#CC162C", spanY(0, 15, 15.5)), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#128A60", "#0B6848", spanY(0, 15, 3.5)), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 8 7 C 8 7.9014 8.4815 8.7196 9.2468 9.1636 C 9.4856 9.3022 9.7916 9.2209 9.9302 8.982 "
              "C 10.0688 8.7432 9.9875 8.4372 9.7486 8.2986 C 9.2887 8.0317 9 7.5413 9 7 "
              "C 9 6.7239 8.7761 6.5 8.5 6.5 C 8.2239 6.5 8 6.7239 8 7 Z M 11.8455 9.1073 "
              "C 12.5588 8.6511 13 7.8629 13 7 C 13 6.7239 12.7761 6.5 12.5 6.5 C 12.2239 6.5 12 6.7239 12 7 "
              "C 12 7.5183 11.7356 7.9906 11.3067 8.2649 C 11.0741 8.4137 11.0061 8.7229 11.1549 8.9555 "
              "C 11.3037 9.1881 11.6129 9.2561 11.8455 9.1073 Z",
              solid("#8C9157"), NonZero),
        layer("M 9.5 6.5 a 1 1.5 0 1 0 2 0 a 1 1.5 0 1 0 -2 0 Z", solid("#C59262"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mx", Rows);
    return image;
}

} // namespace tanvex::common::flags
