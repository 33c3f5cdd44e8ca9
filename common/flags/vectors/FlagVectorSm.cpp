// San Marino: a white band over a light-blue band with a gold oval and an olive-green wreath.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 7h21v8h-21Z", gradient("#FF7CCCF5", "#FF62B7E3"), EvenOdd),
        layer("M0 0h21v7h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M8 7 C8 7.8932 8.4765 8.7185 9.25 9.1651 C9.4891 9.3031 9.7949 9.2212 9.933 8.9821 "
              "C10.0711 8.7429 9.9891 8.4371 9.75 8.299 C9.2859 8.0311 9 7.5359 9 7 C9 6.7239 8.7761 6.5 8.5 6.5 "
              "C8.2239 6.5 8 6.7239 8 7 Z M13 7 C13 7.8466 12.5716 8.6356 11.8616 9.0967 "
              "C11.63 9.2471 11.3203 9.1813 11.1699 8.9497 C11.0195 8.7181 11.0854 8.4084 11.317 8.258 "
              "C11.7429 7.9814 12 7.5079 12 7 C12 6.7239 12.2239 6.5 12.5 6.5 C12.7761 6.5 13 6.7239 13 7 Z",
              solid("#FF445F42"), NonZero),
        layer("M9.5 6.5a1 1.5 0 1 0 2 0a1 1.5 0 1 0 -2 0Z", solid("#FFD89F3D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sm", Rows);
    return image;
}

} // namespace tanvex::common::flags
