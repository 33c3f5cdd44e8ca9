// Albania: a red field with a black double-headed eagle in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Paints a red field and then the eagle over it as one closed outline, from a row table turned
// into an image once, on the first call; callers share that object by reference.
const FlagImage& flagVectorAl()
{
    using namespace rows;
    // The outline starts and ends at (10.5, 4.29) and mirrors itself about x 10.5 nearly
    // everywhere: the right wing's 15.27 answers to 21 - 15.27 = 5.73 on the left. The beaks
    // differ, 13.5 against 7.75 rather than 7.5. The gradient's 3.1223 and 12.2914 are the path's
    // smallest and largest y, written out by hand, so a taller outline needs them changed too.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#EE343C", "#E2222A", spanY(0, 15, 10.5)), EvenOdd),
        layer("M10.5 4.29 C10.66 4.29 10.78 4.12 10.84 3.9 C10.96 3.42 11.4 3.1223 11.98 3.1223 C12.62 3.1223 13.08 "
              "3.46 13.5 4 L12.9 4.02 C12.6 4.04 12.36 4.22 12.22 4.5 L12.02 4.95 C12.9 4.5 14.1 4.22 14.86 4.6 C15.34 "
              "4.86 15.34 5.5 15.27 5.91 L14.55 5.98 L14.86 6.58 L14.06 6.66 L14.32 7.26 L13.5 7.36 L13.7 7.96 L12.86 "
              "8.04 L12.96 8.62 L12.02 8.56 L11.62 9.12 L12.18 9.66 L11.62 9.86 L11.86 10.52 L11.24 10.62 C11.2 11.35 "
              "11.02 12.2914 10.5 12.22 C9.98 12.2914 9.8 11.35 9.76 10.62 L9.14 10.52 L9.38 9.86 L8.82 9.66 L9.38 "
              "9.12 L8.98 8.56 L8.04 8.62 L8.14 8.04 L7.3 7.96 L7.5 7.36 L6.68 7.26 L6.94 6.66 L6.14 6.58 L6.45 5.98 "
              "L5.73 5.91 C5.66 5.5 5.66 4.86 6.14 4.6 C6.9 4.22 8.1 4.5 8.98 4.95 L8.78 4.5 C8.64 4.22 8.4 4.04 8.1 "
              "4.02 C7.98 4.03 7.75 4.1 7.75 3.97 C7.92 3.46 8.38 3.1223 9.02 3.1223 C9.6 3.1223 10.04 3.42 10.16 3.9 "
              "C10.22 4.12 10.34 4.29 10.5 4.29 Z",
              gradient("#262626", "#0D0D0D", spanY(3.1223, 12.2914, 10.5002)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Al", Rows);
    return image;
}

} // namespace tanvex::common::flags
