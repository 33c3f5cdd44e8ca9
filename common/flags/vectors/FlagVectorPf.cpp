// French Polynesia: red, white and red bands with an emblem of a canoe on an orange ground over a blue sea.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPf()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v4 h-21 Z", gradient("#E02639", "#CA1A2C", spanY(0, 4, 10.5)), EvenOdd),
        layer("M0 11 h21 v4 h-21 Z", gradient("#DC2235", "#CA1A2C", spanY(11, 15, 10.5)), EvenOdd),
        layer("M0 4 h21 v7 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(4, 11, 10.5)), EvenOdd),
        groupBegins,
        layer("M8 5 h5 v2.5 h-5 Z", gradient("#FFA135", "#FD9C2D", spanY(5, 7.5, 10.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 9 6.5 l 3 0 l -0.5 1 l -2 0 Z", solid("#FFFFFF"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 10 5 L 11 5 L 11 6.4953 C 11 6.774 10.7681 7 10.5 7 C 10.2239 7 10 6.786 10 6.4953 L 10 5 Z M 9 6 "
              "C 9 6 9.75 7.5 10.5 7.5 C 11.25 7.5 12 6 12 6 L 12 7 C 12 7.5523 11.5573 8 11.001 8 L 9.999 8 "
              "C 9.4472 8 9 7.5561 9 7 L 9 6 Z",
              gradient("#DF2034", "#CA1A2C", spanY(5, 8, 10.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M8 8 h5 v2 h-5 Z", gradient("#0B4BAD", "#08429A", spanY(8, 10, 10.5)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 8 8.5 l 5 0 l 0 0.5 l -5 0 Z", solid("#FFFFFF"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Pf", Rows);
    return image;
}

} // namespace tanvex::common::flags
