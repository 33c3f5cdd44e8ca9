// Heard Island and McDonald Islands: a blue field with the Union Jack, a large star and five stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds the flag of Heard Island and McDonald Islands once and returns the same image on each
// call. The blue field comes first, and the shared canton and the white stars are laid over it.
const FlagImage& flagVectorHm()
{
    using namespace rows;
    // The five stars at the fly have four points each, set on the diagonals. The one around (15,
    // 12.5) has tips 0.7071 away on both axes, a distance of 1, and notches 0.5 away. The last
    // one, around (16.5, 8.5), is half that size.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#0A17A7", "#030E88"), EvenOdd),
        layer("M4.5 12.25 l-0.8817 0.4635 l0.1684 -0.9818 l-0.7133 -0.6953 l0.9857 -0.1432 l0.4408 -0.8932 l0.4408 "
              "0.8932 l0.9857 0.1432 l-0.7133 0.6953 l0.1684 0.9818 Z",
              solid("#FFFFFF"), EvenOdd),
        shared(unionJackCanton),
        layer("M15 13 L14.2929 13.2071 L14.5 12.5 L14.2929 11.7929 L15 12 L15.7071 11.7929 L15.5 12.5 L15.7071 "
              "13.2071 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M15 3.5 L14.2929 3.7071 L14.5 3 L14.2929 2.2929 L15 2.5 L15.7071 2.2929 L15.5 3 L15.7071 3.7071 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M18 6.5 L17.2929 6.7071 L17.5 6 L17.2929 5.2929 L18 5.5 L18.7071 5.2929 L18.5 6 L18.7071 6.7071 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M12 7.5 L11.2929 7.7071 L11.5 7 L11.2929 6.2929 L12 6.5 L12.7071 6.2929 L12.5 7 L12.7071 7.7071 Z",
              solid("#FFFFFF"), EvenOdd),
        layer("M16.5 8.75 L16.1464 8.8536 L16.25 8.5 L16.1464 8.1464 L16.5 8.25 L16.8536 8.1464 L16.75 8.5 L16.8536 "
              "8.8536 Z",
              solid("#FFFFFF"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Hm", Rows);
    return image;
}

} // namespace tanvex::common::flags
