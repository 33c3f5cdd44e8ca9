// Guatemala: light blue, white and light blue bands with green branches around a gold disc.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M10 0 h11 v15 h-11 Z", gradient("#63AEE3", "#4998D0"), EvenOdd),
        layer("M0 0 h7 v15 h-7 Z", gradient("#63AEE3", "#4998D0"), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        // Two branches on the circle of radius 2 about (10.5, 7).
        layer("M8 7 C8 7.9014 8.4815 8.7196 9.2468 9.1636 C9.4856 9.3022 9.7916 9.2209 9.9302 8.982 C10.0688 8.7432 "
              "9.9875 8.4372 9.7486 8.2986 C9.2887 8.0317 9 7.5413 9 7 C9 6.7239 8.7761 6.5 8.5 6.5 C8.2239 6.5 8 "
              "6.7239 8 7 Z M11.8455 9.1073 C12.5588 8.6511 13 7.8629 13 7 C13 6.7239 12.7761 6.5 12.5 6.5 C12.2239 "
              "6.5 12 6.7239 12 7 C12 7.5183 11.7356 7.9906 11.3067 8.2649 C11.0741 8.4137 11.0061 8.7229 11.1549 "
              "8.9555 C11.3037 9.1881 11.6129 9.2561 11.8455 9.1073 Z",
              solid("#628A40"), NonZero),
        layer("M10.5 7 m-1 0 a1 1 0 1 1 2 0 a1 1 0 1 1 -2 0", solid("#DCC26D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gt", Rows);
    return image;
}

} // namespace tanvex::common::flags
