// Nepal: the crimson double pennant edged in blue, with a white moon in the upper and a white sun in the lower
// pennant; nothing is drawn outside the pennant.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNp()
{
    using namespace rows;
    static constexpr GradientStop PennantStops[] = {{0, colour("#EE1B44")},
                                                    {1, colour("#DD153C")},
                                                    {0, colour("#0543A8")},
                                                    {1, colour("#003893")}};
    static constexpr Row Rows[] = {
        layer("M 0 0 L 1.4953 0 C 1.774 0 2.1885 0.1257 2.4131 0.2754 L 13.1752 7.4501 "
              "C 13.6307 7.7538 13.547 8 13.003 8 L 6 8 L 13.2474 14.3415 C 13.663 14.7052 13.5501 15 12.9932 15 "
              "L 0 15 L 0 0 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 6.8315)), EvenOdd),
        groupBegins,
        // Two crimson stops, then two blue ones whose positions fall back to 0 and 1.
        layer("M 0 0 L 1.4953 0 C 1.774 0 2.1885 0.1257 2.4131 0.2754 L 13.1752 7.4501 "
              "C 13.6307 7.7538 13.547 8 13.003 8 L 6 8 L 13.2474 14.3415 C 13.663 14.7052 13.5501 15 12.9932 15 "
              "L 0 15 L 0 0 Z",
              gradient(PennantStops, spanY(0, 15, 6.8315)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 5.1383 5.8506 C 5.4264 5.7716 5.692 5.6636 5.9269 5.5321 C 5.6939 6.3784 4.9188 7 3.9984 7 "
              "C 3.0781 7 2.303 6.3784 2.07 5.5321 C 2.3055 5.664 2.572 5.7722 2.861 5.8512 L 3.25 5.5 L 2.6142 4.926 "
              "L 3.4697 4.9697 L 3.426 4.1142 L 4 4.75 L 4.574 4.1142 L 4.5303 4.9697 L 5.3858 4.926 L 4.75 5.5 "
              "L 5.1383 5.8506 L 5.1383 5.8506 Z M 4 12 L 3.2346 12.8478 L 3.2929 11.7071 L 2.1522 11.7654 L 3 11 "
              "L 2.1522 10.2346 L 3.2929 10.2929 L 3.2346 9.1522 L 4 10 L 4.7654 9.1522 L 4.7071 10.2929 "
              "L 5.8478 10.2346 L 5 11 L 5.8478 11.7654 L 4.7071 11.7071 L 4.7654 12.8478 L 4 12 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(4.1142, 12.8478, 3.9984498)), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Np", Rows);
    return image;
}

} // namespace tanvex::common::flags
