// French Southern Territories: a blue field with the French tricolour on a white panel in the canton and a white
// emblem in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTf()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FF073AB6", "#FF002B93"), EvenOdd),
        layer("M0 0L9.5 0L9.5 7.2505C9.5 7.3883 9.3933 7.5 9.2459 7.5L0 7.5L0 0Z", gradient("#FFFFFFFF", "#FFF0F0F0"),
              EvenOdd),
        layer("M6 0h3v7h-3Z", gradient("#FFF44653", "#FFEE2A39"), EvenOdd),
        layer("M0 0h3v7h-3Z", gradient("#FF1035BB", "#FF042396"), EvenOdd),
        layer("M3 0h3v7h-3Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M13 6 L18 6 L18 7 L16 7 L16 7.5 L17 7.5 L17 8.5 L16 8.5 L16 10 L15 10 L15 7 L13 7 Z M13 10 L14 8.5 "
              "L15 10 L13 10 Z M16 10 L17 8.5 L18 10 L16 10 Z M16.5 10 L15.5 11.5 L14.5 10 L16.5 10 Z M18.5 8 "
              "C18.2239 8 18 7.7761 18 7.5 C18 7.2239 18.2239 7 18.5 7 C18.7761 7 19 7.2239 19 7.5 "
              "C19 7.7761 18.7761 8 18.5 8 Z M12.5 8 C12.2239 8 12 7.7761 12 7.5 C12 7.2239 12.2239 7 12.5 7 "
              "C12.7761 7 13 7.2239 13 7.5 C13 7.7761 12.7761 8 12.5 8 Z M13.5 12 C13.2239 12 13 11.7761 13 11.5 "
              "C13 11.2239 13.2239 11 13.5 11 C13.7761 11 14 11.2239 14 11.5 C14 11.7761 13.7761 12 13.5 12 Z "
              "M17.5 12 C17.2239 12 17 11.7761 17 11.5 C17 11.2239 17.2239 11 17.5 11 C17.7761 11 18 11.2239 18 11.5 "
              "C18 11.7761 17.7761 12 17.5 12 Z M15.5 13 C15.2239 13 15 12.7761 15 12.5 "
              "C15 12.2239 15.2239 12 15.5 12 C15.7761 12 16 12.2239 16 12.5 C16 12.7761 15.7761 13 15.5 13 Z",
              solid("#FFFFFFFF"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tf", Rows);
    return image;
}

} // namespace tanvex::common::flags
