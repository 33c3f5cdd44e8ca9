// Aruba: a light blue field with a red star edged white and two yellow stripes.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAw()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#5098EA", "#458BDB", spanY(0, 15, 10.5)), EvenOdd),
        layer("M1.803 4.9596 C1.399 4.7864 1.399 4.2136 1.803 4.0404 L3.3692 3.3692 L4.0404 1.803 C4.2136 1.399 "
              "4.7864 1.399 4.9596 1.803 L5.6308 3.3692 L7.197 4.0404 C7.601 4.2136 7.601 4.7864 7.197 4.9596 L5.6308 "
              "5.6308 L4.9596 7.197 C4.7864 7.601 4.2136 7.601 4.0404 7.197 L3.3692 5.6308 L1.803 4.9596 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(1.399, 7.601, 4.5)), NonZero),
        layer("M3.75 5.25 l-1.75 -0.75 l1.75 -0.75 l0.75 -1.75 l0.75 1.75 l1.75 0.75 l-1.75 0.75 l-0.75 1.75 Z",
              gradient("#E82045", "#D01739", spanY(2, 7, 4.5)), EvenOdd),
        layer("M0 11 h21 v1 h-21 Z", solid("#F9D536"), EvenOdd),
        layer("M0 9 h21 v1 h-21 Z", solid("#F9D536"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Aw", Rows);
    return image;
}

} // namespace tanvex::common::flags
