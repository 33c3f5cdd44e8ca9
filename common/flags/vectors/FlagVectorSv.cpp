// El Salvador: blue, white and blue bands with a green notched disc and a yellow triangle in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSv()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v5h-21Z", gradient("#FF1B57C4", "#FF154BAD"), EvenOdd),
        layer("M0 10h21v5h-21Z", gradient("#FF1B57C4", "#FF154BAD"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M9.3 5.8999C8.8142 6.2648 8.5 6.8457 8.5 7.5C8.5 8.6046 9.3954 9.5 10.5 9.5"
              "C11.6046 9.5 12.5 8.6046 12.5 7.5C12.5 6.8457 12.1858 6.2648 11.7 5.8999L11 8L10 8L9.3 5.8999Z",
              gradient("#FF3C7839", "#FF31642E"), EvenOdd),
        layer("M10.5 5.5l0.5 2.5l-1 0Z", solid("#FFF9C92E"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sv", Rows);
    return image;
}

} // namespace tanvex::common::flags
