// Vanuatu: red and green bands parted by a black band, a black triangle at the hoist, a yellow Y on its side and
// a yellow tusk emblem.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorVu()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0.2 9 h21 v6 h-21 Z", gradient("#FF27AB53", "#FF219447", spanY(9, 15, 10.7)), EvenOdd),
        layer("M0.2 0 h21 v6 h-21 Z", gradient("#FFEC2547", "#FFCE1A39", spanY(0, 6, 10.7)), EvenOdd),
        layer("M8.2 6 L21.2 6 L21.2 9 L8.2 9 L0.2 15 L0.2 0 Z", gradient("#FF262626", "#FF0D0D0D", spanY(0, 15, 10.7)),
              EvenOdd),
        layer("M6.8667 7.5 L-0.6 1.9 L-1 1.6 L-0.4 0.8 L0 1.1 L7.8667 7 L20.7 7 L21.2 7 L21.2 8 L20.7 8 L7.7 8 L8 7.9 "
              "L0 13.9 L-0.4 14.2 L-1 13.4 L-0.6 13.1 Z",
              gradient("#FFFFD449", "#FFFDCD34", spanY(0.8, 14.2, 10.1)), NonZero),
        layer("M2.7 9 C1.8716 9 1.2 8.3284 1.2 7.5 C1.2 6.6716 1.8716 6 2.7 6 C3.5284 6 4.2 6.6716 4.2 7.5 "
              "C4.2 8.2272 3.3868 9.8627 2.7 10 C2.6044 10.0191 2.8012 9 2.7 9 Z M2.7 8.25 "
              "C2.9761 8.5 3.2 7.7761 3.2 7.5 C3.2 7.2239 2.9761 7 2.7 7 C2.4239 7 2.2 7.2239 2.2 7.5 "
              "C2.2 7.7761 2.4239 8.5 2.7 8.25 Z",
              gradient("#FFFFD449", "#FFFDCD34", spanY(6, 10.0191, 2.7)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Vu", Rows);
    return image;
}

} // namespace tanvex::common::flags
