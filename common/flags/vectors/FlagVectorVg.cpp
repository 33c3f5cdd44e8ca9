// British Virgin Islands: a blue field with the Union Jack in the canton and a green shield with gold dots and a
// white oval above a gold scroll in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorVg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FF07319C", "#FF00247E", spanY(0, 15, 10.5)), EvenOdd),
        layer("M13 7.5 L13 4.9993 C13 4.4474 13.4437 4 13.9998 4 L17.0002 4 C17.5524 4 18 4.441 18 4.9993 L18 7.5 "
              "C18 10 15.5 11 15.5 11 C15.5 11 13 10 13 7.5 Z",
              gradient("#FF008339", "#FF00612A", spanY(4, 11, 15.5)), EvenOdd),
        layer("M14.5 6 C14.2238 6 14 5.7762 14 5.5 C14 5.2238 14.2238 5 14.5 5 C14.7762 5 15 5.2238 15 5.5 "
              "C15 5.7762 14.7762 6 14.5 6 Z M14.5 7 C14.2238 7 14 6.7762 14 6.5 C14 6.2238 14.2238 6 14.5 6 "
              "C14.7762 6 15 6.2238 15 6.5 C15 6.7762 14.7762 7 14.5 7 Z M14.5 8 C14.2238 8 14 7.7762 14 7.5 "
              "C14 7.2238 14.2238 7 14.5 7 C14.7762 7 15 7.2238 15 7.5 C15 7.7762 14.7762 8 14.5 8 Z M14.5 9 "
              "C14.2238 9 14 8.7762 14 8.5 C14 8.2238 14.2238 8 14.5 8 C14.7762 8 15 8.2238 15 8.5 "
              "C15 8.7762 14.7762 9 14.5 9 Z M16.5 9 C16.2238 9 16 8.7762 16 8.5 C16 8.2238 16.2238 8 16.5 8 "
              "C16.7762 8 17 8.2238 17 8.5 C17 8.7762 16.7762 9 16.5 9 Z M16.5 8 C16.2238 8 16 7.7762 16 7.5 "
              "C16 7.2238 16.2238 7 16.5 7 C16.7762 7 17 7.2238 17 7.5 C17 7.7762 16.7762 8 16.5 8 Z M16.5 7 "
              "C16.2238 7 16 6.7762 16 6.5 C16 6.2238 16.2238 6 16.5 6 C16.7762 6 17 6.2238 17 6.5 "
              "C17 6.7762 16.7762 7 16.5 7 Z M16.5 6 C16.2238 6 16 5.7762 16 5.5 C16 5.2238 16.2238 5 16.5 5 "
              "C16.7762 5 17 5.2238 17 5.5 C17 5.7762 16.7762 6 16.5 6 Z",
              gradient("#FFFFD033", "#FFFEC403", spanY(5, 9, 15.5)), EvenOdd),
        layer("M14.5 7 a1 1.5 0 1 0 2 0 a1 1.5 0 1 0 -2 0 Z", gradient("#FFFFFFFF", "#FFF0F0F0", spanY(5.5, 8.5, 15.5)),
              EvenOdd),
        layer("M12.5 10 C12.5 10.85 13.9 11.5 15.5 11.5 C17.1 11.5 18.5 10.85 18.5 10 C18.5 9.7239 18.2761 9.5 18 9.5 "
              "C17.7239 9.5 17.5 9.7239 17.5 10 C17.5 10.08 17.3 10.18 17.0821 10.2429 "
              "C16.65 10.4 16.1 10.5 15.5 10.5 C14.9 10.5 14.35 10.4 13.9179 10.2429 C13.7 10.18 13.5 10.08 13.5 10 "
              "C13.5 9.7239 13.2761 9.5 13 9.5 C12.7239 9.5 12.5 9.7239 12.5 10 Z",
              gradient("#FFFFD033", "#FFFEC403", spanY(9.5, 11.5, 15.5)), NonZero),
        shared(unionJackCanton),
    };
    static const FlagImage image = buildFlag(u"Vg", Rows);
    return image;
}

} // namespace tanvex::common::flags
