// American Samoa: a dark blue field, a white triangle edged red, an eagle with a gold disc and bars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAs()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#071585", "#000B64", spanY(0, 15, 10.5)), EvenOdd),
        layer("M22 15.5 l-22 -8 l22 -8 Z", gradient("#D32636", "#BA1827", spanY(-0.5, 15.5, 11)), NonZero),
        layer("M21 0.9277 l-18.0738 6.5723 l18.0738 6.5723 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(0.9277, 14.0723, 11.9631)), NonZero),
        // The eagle; its gradient is slanted.
        layer("M16 7.0385 C15.8816 6.92 15.1942 7.1942 15.1942 7.1942 L14 6 C14 6 13.9384 5.337 14.5 5 C14.9247 "
              "4.7452 15.7205 4.8398 16.499 4.5 C17.746 3.9558 19 3 19 3 L18.198 5.2056 C18.198 5.2056 19.1166 5.6792 "
              "19 6 C18.9662 6.093 18.0694 6.3846 18 6.5 C17.8681 6.7193 18.524 6.7858 18.3198 7.0385 C17.7328 7.765 "
              "17 8.5 17 8.5 L16 8 C16 8 16.1501 7.1886 16 7.0385 Z",
              gradient("#AB5423", "#5A3719", spanFrom(16.5275, 3, 15.771488, 7.9022217)), EvenOdd),
        layer("M13.5 7.5 m-1 0 a1 1 0 1 1 2 0 a1 1 0 1 1 -2 0", solid("#FFC322"), EvenOdd),
        layer("M12.5 9 L17.5 9 C17.7761 9 18 8.7761 18 8.5 C18 8.2239 17.7761 8 17.5 8 L12.5 8 C12.2239 8 12 8.2239 "
              "12 8.5 C12 8.7761 12.2239 9 12.5 9 Z",
              solid("#FFC322"), NonZero),
        layer("M14.197 10.4596 L17.697 8.9596 C17.9508 8.8508 18.0683 8.5569 17.9596 8.303 C17.8508 8.0492 17.5569 "
              "7.9316 17.303 8.0404 L13.803 9.5404 C13.5492 9.6492 13.4317 9.9431 13.5404 10.197 C13.6492 10.4508 "
              "13.9431 10.5683 14.197 10.4596 Z",
              solid("#FFC322"), NonZero),
    };
    static const FlagImage image = buildFlag(u"As", Rows);
    return image;
}

} // namespace tanvex::common::flags
