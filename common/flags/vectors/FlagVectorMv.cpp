// Maldives: a red field with a green panel with rounded corners and a white crescent in it.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMv()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#F32249", "#D01739", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 3.5 3 L 17.5 3 A 0.5 0.5 0 0 1 18 3.5 L 18 11.5 A 0.5 0.5 0 0 1 17.5 12 L 3.5 12 "
              "A 0.5 0.5 0 0 1 3 11.5 L 3 3.5 A 0.5 0.5 0 0 1 3.5 3 Z",
              gradient("#15A04F", "#0F7E3D", spanY(3, 12, 10.5)), EvenOdd),
        layer("M 12.25 4.0805 C 12.0084 4.0278 11.7574 4 11.5 4 C 9.567 4 8 5.567 8 7.5 C 8 9.433 9.567 11 11.5 11 "
              "C 11.7574 11 12.0084 10.9722 12.25 10.9195 C 10.6774 10.5761 9.5 9.1756 9.5 7.5 "
              "C 9.5 5.8244 10.6774 4.4239 12.25 4.0805 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(4, 11, 10.125)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mv", Rows);
    return image;
}

} // namespace tanvex::common::flags
