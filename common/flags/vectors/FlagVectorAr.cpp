// Argentina: light blue, white and light blue bands with a sun of two discs in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v5 h-21 Z", gradient("#88BBE8", "#76ADDD", spanY(0, 5, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#88BBE8", "#76ADDD", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 10.5)), EvenOdd),
        layer("M10.5 9.5 C9.3954 9.5 8.5 8.6046 8.5 7.5 C8.5 6.3954 9.3954 5.5 10.5 5.5 C11.6046 5.5 12.5 6.3954 12.5 "
              "7.5 C12.5 8.6046 11.6046 9.5 10.5 9.5 Z",
              solid("#DB7A2C"), NonZero),
        // Not closed: filling closes it.
        layer("M10.5 7.5 m-1.5 0 a1.5 1.5 0 1 1 3 0 a1.5 1.5 0 1 1 -3 0", solid("#F4B32E"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ar", Rows);
    return image;
}

} // namespace tanvex::common::flags
