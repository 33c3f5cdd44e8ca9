// Malaysia: red and white stripes with a blue canton bearing a yellow crescent and a seven-pointed star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMy()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 10 0 L 21 0 L 21 1 L 10 1 L 10 0 Z M10 2 L21 2 L21 3 L10 3 L10 2 Z M10 4 L21 4 L21 5 L10 5 L10 4 Z "
              "M10 6 L21 6 L21 7 L10 7 L10 6 Z M0 8 L21 8 L21 9 L0 9 L0 8 Z M0 10 L21 10 L21 11 L0 11 L0 10 Z M0 12 "
              "L21 12 L21 13 L0 13 L0 12 Z M0 14 L21 14 L21 15 L0 15 L0 14 Z",
              gradient("#E1244A", "#BE1134", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 0 h12 v8 h-12 Z", gradient("#0C3F8E", "#032A67", spanY(0, 8, 6)), EvenOdd),
        layer("M 6.8736 1.6569 C 6.6017 1.5555 6.3073 1.5 6 1.5 C 4.6193 1.5 3.5 2.6193 3.5 4 "
              "C 3.5 5.3807 4.6193 6.5 6 6.5 C 6.3073 6.5 6.6017 6.4445 6.8736 6.3431 C 6.3602 6.7542 5.7088 7 5 7 "
              "C 3.3431 7 2 5.6569 2 4 C 2 2.3431 3.3431 1 5 1 C 5.7088 1 6.3602 1.2458 6.8736 1.6569 Z M 8 4.82 "
              "L 7.1322 5.8019 L 7.3589 4.5113 L 6.0501 4.445 L 7.2006 3.8175 L 6.4363 2.753 L 7.6442 3.2612 L 8 2 "
              "L 8.3558 3.2612 L 9.5637 2.753 L 8.7994 3.8175 L 9.9499 4.445 L 8.6411 4.5113 L 8.8678 5.8019 L 8 4.82 "
              "Z",
              gradient("#FFD34F", "#FFCB2F", spanY(1, 7, 5.97495)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"My", Rows);
    return image;
}

} // namespace tanvex::common::flags
