// Brazil: a green field, a yellow lozenge and a blue disc crossed by a white band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#05AB41", "#019C39", spanY(0, 15, 10.5)), EvenOdd),
        layer("M2.4215 7.7727 C2.1887 7.6221 2.1935 7.3748 2.4215 7.2273 L10.0785 2.2727 C10.3113 2.1221 10.6935 "
              "2.1252 10.9215 2.2727 L18.5785 7.2273 C18.8113 7.3779 18.8065 7.6252 18.5785 7.7727 L10.9215 12.7273 "
              "C10.6887 12.8779 10.3065 12.8748 10.0785 12.7273 L2.4215 7.7727 Z",
              solid("#FDD216"), EvenOdd),
        layer("M10.5 7.5 m-3.5 0 a3.5 3.5 0 1 1 7 0 a3.5 3.5 0 1 1 -7 0",
              gradient("#053087", "#012877", spanY(4, 11, 10.5)), EvenOdd),
        groupBegins,
        layer("M6.8996 6.9738 C7.1649 6.7589 8.3625 6.9338 10.4342 7.4864 C11.9084 7.8797 13.6071 8.7479 13.9958 "
              "9.2279 L14.3104 9.6164 L15.0876 8.9871 L14.7729 8.5985 C14.2229 7.9193 12.3518 6.963 10.6919 6.5202 "
              "C8.106 5.8304 6.9339 5.6593 6.2703 6.1966 L5.8817 6.5113 L6.511 7.2884 L6.8996 6.9738 Z",
              solid("#FFFFFF"), NonZero),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Br", Rows);
    return image;
}

} // namespace tanvex::common::flags
