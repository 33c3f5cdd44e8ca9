// Tajikistan: red, white and green bands with a gold crown and four dots in the white.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTj()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v5h-21Z", gradient("#FFD9101C", "#FFCA0814"), EvenOdd),
        layer("M0 10h21v5h-21Z", gradient("#FF0F7811", "#FF0A650C"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M9 8 L10.5 8 C10.2239 8 10 7.7761 10 7.5 C10 7.2239 10.2239 7 10.5 7 C10.7761 7 11 7.2239 11 7.5 "
              "C11 7.7761 10.7761 8 10.5 8 L12 8 C12.2761 8 12.5 8.2239 12.5 8.5 C12.5 8.7761 12.2761 9 12 9 L9 9 "
              "C8.7239 9 8.5 8.7761 8.5 8.5 C8.5 8.2239 8.7239 8 9 8 Z M9.5 7 C9.2239 7 9 6.7761 9 6.5 "
              "C9 6.2239 9.2239 6 9.5 6 C9.7761 6 10 6.2239 10 6.5 C10 6.7761 9.7761 7 9.5 7 Z M11.5 7 "
              "C11.2239 7 11 6.7761 11 6.5 C11 6.2239 11.2239 6 11.5 6 C11.7761 6 12 6.2239 12 6.5 "
              "C12 6.7761 11.7761 7 11.5 7 Z M13.5 8 C13.2239 8 13 7.7761 13 7.5 C13 7.2239 13.2239 7 13.5 7 "
              "C13.7761 7 14 7.2239 14 7.5 C14 7.7761 13.7761 8 13.5 8 Z M7.5 8 C7.2239 8 7 7.7761 7 7.5 "
              "C7 7.2239 7.2239 7 7.5 7 C7.7761 7 8 7.2239 8 7.5 C8 7.7761 7.7761 8 7.5 8 Z",
              solid("#FFFAD14E"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tj", Rows);
    return image;
}

} // namespace tanvex::common::flags
