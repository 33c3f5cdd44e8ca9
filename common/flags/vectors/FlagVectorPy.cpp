// Paraguay: red, white and blue bands with a green ring round a yellow disc in the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPy()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v5h-21Z", gradient("#FFE33F39", "#FFD32E28"), EvenOdd),
        layer("M0 10h21v5h-21Z", gradient("#FF124BBA", "#FF073DA6"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        // Two circles of opposite winding: the non-zero rule leaves the white band showing between ring and disc.
        layer("M10.5 9 C11.3284 9 12 8.3284 12 7.5 C12 6.6716 11.3284 6 10.5 6 C9.6716 6 9 6.6716 9 7.5 "
              "C9 8.3284 9.6716 9 10.5 9 Z M10.5 9.5 C9.3954 9.5 8.5 8.6046 8.5 7.5 C8.5 6.3954 9.3954 5.5 10.5 5.5 "
              "C11.6046 5.5 12.5 6.3954 12.5 7.5 C12.5 8.6046 11.6046 9.5 10.5 9.5 Z",
              solid("#FF398153"), NonZero),
        layer("M10.5 7.5m-1 0a1 1 0 1 1 2 0a1 1 0 1 1 -2 0", solid("#FFE5CF58"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Py", Rows);
    return image;
}

} // namespace tanvex::common::flags
