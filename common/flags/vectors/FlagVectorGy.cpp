// Guyana: a green field with a yellow arrowhead edged white and a red triangle edged black.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGy()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#08C55F", "#009F49"), EvenOdd),
        layer("M-1 15 L-1 0 L0 0 L21 7 L21 8 L0 15 Z", gradient("#FFFFFF", "#F0F0F0"), NonZero),
        layer("M0 1.0541 L0 13.9459 L19.3377 7.5 Z", gradient("#FFD831", "#FDD117"), NonZero),
        layer("M-1 15 L-1 0 L0 0 L11.5 7.5 L0 15 Z", gradient("#262626", "#0D0D0D"), NonZero),
        layer("M0 13.8061 L9.6694 7.5 L0 1.1939 Z", gradient("#E92034", "#CE1225"), NonZero),
    };
    static const FlagImage image = buildFlag(u"Gy", Rows);
    return image;
}

} // namespace tanvex::common::flags
