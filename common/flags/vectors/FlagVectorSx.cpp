// Sint Maarten: red and blue bands with a white triangle at the hoist bearing a small coat of arms.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSx()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 7h21v8h-21Z", gradient("#FF0740AA", "#FF012F85"), EvenOdd),
        layer("M0 0h21v7h-21Z", gradient("#FFF02C33", "#FFD82027"), EvenOdd),
        layer("M0 0l10 7.5l-10 7.5Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M1.5 7 L1.5 5.5061 C1.5 4.9466 1.9316 4.5 2.4954 4.5 L4.5046 4.5 C5.0638 4.5 5.5 4.9643 5.5 5.5061 "
              "L5.5 7 C5.5 7.8 5.05 8.4 4.4965 8.7975 C4.18 9 3.8 9.0989 3.4667 9.0989 "
              "C3.13 9.0989 2.78 8.99 2.5035 8.7975 C1.92 8.4 1.5 7.8 1.5 7 Z",
              gradient("#FFE72C33", "#FFD82027", spanY(4.5, 9.0989, 3.5)), NonZero),
        layer("M2 7L2 5.5061C2 5.2266 2.2158 5 2.4954 5L4.5046 5C4.7782 5 5 5.2321 5 5.5061L5 7C5 8.5 3.5 8.6 3.5 8.6"
              "C3.5 8.6 2 8.5 2 7Z",
              gradient("#FF78C1F0", "#FF67B1E0"), EvenOdd),
        layer("M3 6.5l0.5 -0.5l0.5 0.5l0 1l-1 0Z", solid("#FFFFFFFF"), EvenOdd),
        layer("M1.0013 9.368 C1.7 9.95 2.6 10.5 3.5 10.5 C4.45 10.5 5.35 9.95 6.021 9.3384 "
              "C6.1997 9.15 6.12 8.6 5.8 8.4549 C5.55 8.4549 5.38 8.56 5.2587 8.6912 C4.75 9.2 4.2 9.5 3.5 9.5 "
              "C2.8 9.5 2.25 9.2 1.7566 8.7126 C1.6 8.55 1.35 8.4549 1.1 8.5 C0.8203 8.62 0.85 9.1 1.0013 9.368 Z",
              solid("#FFF9D835"), NonZero),
        layer("M3.5 4.5m-1 0a1 1 0 1 1 2 0a1 1 0 1 1 -2 0", gradient("#FFF7E14B", "#FFF7DF3E"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sx", Rows);
    return image;
}

} // namespace tanvex::common::flags
