// Haiti: a blue band over a red band with the arms on a white panel.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorHt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // The bands meet at y 7, not at half the height.
        layer("M0 0 h21 v7 h-21 Z", gradient("#112EBC", "#0620A0"), EvenOdd),
        layer("M0 7 h21 v8 h-21 Z", gradient("#E3264A", "#D20F34"), EvenOdd),
        layer("M7.5 5 L13.5 5 A0.5 0.5 0 0 1 14 5.5 L14 10.5 A0.5 0.5 0 0 1 13.5 11 L7.5 11 A0.5 0.5 0 0 1 7 10.5 L7 "
              "5.5 A0.5 0.5 0 0 1 7.5 5 Z",
              gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        groupBegins,
        layer("M7 10 L8.1053 9.4474 C8.5974 9.2013 9.4496 9 9.999 9 L11.001 9 C11.5504 9 12.4026 9.2013 12.8947 "
              "9.4474 L14 10 L14 11 L7 11 L7 10 Z",
              solid("#AABCAE"), EvenOdd),
        // Only its stroke shows, along the inside of the mound's edge.
        layer("M7.25 10.1545 L7.25 10.75 L13.75 10.75 L13.75 10.1545 L12.7829 9.671 C12.3198 9.4394 11.5179 9.25 "
              "11.001 9.25 L9.999 9.25 C9.4821 9.25 8.6802 9.4394 8.2171 9.671 L7.25 10.1545 Z",
              solid("#00000000"), EvenOdd, stroke("#366C14", 0.5)),
        groupEnds,
        groupBegins,
        layer("M9 7.5 a1.5 1.5 0 1 0 3 0 a1.5 1.5 0 1 0 -3 0 Z", solid("#D4B872"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M8 8.0059 C8 7.7277 8.1758 7.6406 8.3906 7.8125 L10.1094 9.1875 C10.3242 9.3594 10.6758 9.3594 10.8906 "
              "9.1875 L12.6094 7.8125 C12.8242 7.6406 13 7.7277 13 8.0059 L13 9.4941 C13 9.7723 12.776 10 12.5023 10 "
              "L8.4977 10 C8.224 10 8 9.7723 8 9.4941 L8 8.0059 Z",
              solid("#C28321"), EvenOdd),
        // Only its stroke shows, along the inside of the block's edge.
        layer("M8.25 8.0202 L8.25 9.4941 C8.25 9.6348 8.3615 9.75 8.4977 9.75 L12.5023 9.75 C12.6385 9.75 12.75 "
              "9.6348 12.75 9.4941 L12.75 8.0202 L11.0468 9.3827 C10.7461 9.6233 10.2539 9.6233 9.9532 9.3827 L8.25 "
              "8.0202 Z",
              solid("#00000000"), EvenOdd, stroke("#0D3488", 0.5)),
        groupEnds,
        groupBegins,
        layer("M9.1721 6.1721 C9.0774 6.0774 9.1151 6 9.2558 6 L11.7442 6 C11.8849 6 11.9226 6.0774 11.8279 6.1721 "
              "L10.6721 7.3279 C10.5774 7.4226 10.4226 7.4226 10.3279 7.3279 L9.1721 6.1721 Z",
              solid("#216C30"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Ht", Rows);
    return image;
}

} // namespace tanvex::common::flags
