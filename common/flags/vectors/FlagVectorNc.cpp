// New Caledonia: blue, red and green bands with a yellow disc bearing a black roof spire.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNc()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#094CC7", "#003CAB", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#2AAD55", "#219447", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#F65D55", "#E9443C", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 10.5 7.5 m -3.5 0 a 3.5 3.5 0 1 1 7 0 a 3.5 3.5 0 1 1 -7 0",
              gradient("#FAE749", "#FBE533", spanY(4, 11, 10.5)), EvenOdd),
        // The plume with the upper ball, the foot, the lower and the middle ball.
        layer("M10.0918 6.2112 C10.0321 6.2957 10 6.3966 10 6.5 C10 6.7761 10.2239 7 10.5 7 "
              "C10.7761 7 11 6.7761 11 6.5 C11 6.2647 10.8359 6.0612 10.606 6.0113 "
              "C10.6545 5.9866 10.7026 5.9604 10.75 5.933 C11.3479 5.5878 11.7206 5.1141 11.5825 4.875 "
              "C11.4444 4.6359 10.8479 4.7218 10.25 5.067 C9.6521 5.4122 9.2794 5.8859 9.4175 6.125 "
              "C9.4998 6.2674 9.7519 6.2997 10.0918 6.2112 L10.0918 6.2112 Z M 10.5 10.5 "
              "C 9.6716 10.5 9.5 9.7761 9.5 9.5 C 9.5 9.2239 9.6716 9 10.5 9 C 11.3284 9 11.5 9.2239 11.5 9.5 "
              "C 11.5 9.7761 11.3284 10.5 10.5 10.5 Z M10.5 9 C10.2239 9 10 8.7761 10 8.5 C10 8.2239 10.2239 8 10.5 8 "
              "C10.7761 8 11 8.2239 11 8.5 C11 8.7761 10.7761 9 10.5 9 Z M10.5 8 C10.2239 8 10 7.7761 10 7.5 "
              "C10 7.2239 10.2239 7 10.5 7 C10.7761 7 11 7.2239 11 7.5 C11 7.7761 10.7761 8 10.5 8 Z",
              gradient("#262626", "#0D0D0D", spanY(4.6359, 10.5, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Nc", Rows);
    return image;
}

} // namespace tanvex::common::flags
