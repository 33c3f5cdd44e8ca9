// Turkey: a red field with a white crescent and a white star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FFE92434", "#FFE11324", spanY(0, 15, 10.5)), EvenOdd),
        layer("M13.0521 4.7369 C12.3939 4.2592 11.5838 4 10.75 4 C8.6789 4 7 5.567 7 7.5 C7 9.433 8.6789 11 10.75 11 "
              "C11.5838 11 12.3939 10.7408 13.0521 10.2631 C12.1994 11.359 10.8886 12 9.5 12 "
              "C7.0147 12 5 9.9853 5 7.5 C5 5.0147 7.0147 3 9.5 3 C10.8886 3 12.1994 3.641 13.0521 4.7369 Z "
              "M14.2656 8.0763 L13.347 9.19 L13.4096 7.7477 L12.0665 7.2182 L13.4576 6.832 L13.5461 5.391 "
              "L14.3433 6.5947 L15.7411 6.2336 L14.8427 7.3637 L15.6181 8.5815 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(3, 12, 10.3706)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tr", Rows);
    return image;
}

} // namespace tanvex::common::flags
