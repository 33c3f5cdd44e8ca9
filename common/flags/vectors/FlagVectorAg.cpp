// Antigua and Barbuda: a red field, a black triangle with a gold sun, a blue and a white band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Covered by the field above it; it is part of the image all the same.
        layer("M9.5 6.5 a1 1.5 0 1 0 2 0 a1 1.5 0 1 0 -2 0 Z", solid("#FFFFFF"), EvenOdd, 0.5),
        layer("M0 0 h21 v15 h-21 Z", gradient("#E2243B", "#CC162C", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 0 l21 0 l-10.5 15 Z", gradient("#262626", "#0D0D0D", spanY(0, 15, 10.5)), EvenOdd),
        groupBegins,
        // The eight-pointed sun.
        layer("M10.5 8.25 l-1.864 1.9075 l0.0842 -2.6167 l-2.7202 0.081 l1.983 -1.793 l-1.983 -1.7931 l2.7202 0.081 "
              "l-0.0842 -2.6167 l1.864 1.9075 l1.864 -1.9075 l-0.0842 2.6167 l2.7202 -0.081 l-1.983 1.793 l1.983 "
              "1.7931 l-2.7202 -0.081 l0.0842 2.6167 Z",
              gradient("#FFCF3C", "#FECB2F", spanY(1.500001, 10.157501, 10.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M0 6 h21 v4 h-21 Z", gradient("#1984D8", "#1175C4", spanY(6, 10, 10.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M0 10 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(10, 15, 10.5)), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Ag", Rows);
    return image;
}

} // namespace tanvex::common::flags
