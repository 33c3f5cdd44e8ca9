// Gibraltar: a white band over a red band with a red castle and a gold key.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGi()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v10 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#E71924", "#D6101B"), EvenOdd),
        layer("M9 6 L8 6 L8 4.4905 C8 4.2151 7.774 4 7.4953 4 L6.5047 4 C6.214 4 6 4.2196 6 4.4905 L6 6.7548 L6 8 L5 "
              "9 L16 9 L15 8 L15 6.7548 L15 4.4905 C15 4.2151 14.774 4 14.4953 4 L13.5047 4 C13.214 4 13 4.2196 13 "
              "4.4905 L13 6 L12 6 L12 3.4905 C12 3.2151 11.7782 3 11.5046 3 L9.4954 3 C9.2158 3 9 3.2196 9 3.4905 L9 6 "
              "Z",
              gradient("#EA1824", "#D6101B"), EvenOdd),
        // Six windows.
        layer("M7 8 C6.7239 8 6.5 7.7761 6.5 7.5 C6.5 7.2239 6.7239 7 7 7 C7.2761 7 7.5 7.2239 7.5 7.5 C7.5 7.7761 "
              "7.2761 8 7 8 Z M7 6 C6.7239 6 6.5 5.7761 6.5 5.5 C6.5 5.2239 6.7239 5 7 5 C7.2761 5 7.5 5.2239 7.5 5.5 "
              "C7.5 5.7761 7.2761 6 7 6 Z M10.5 8 C10.2239 8 10 7.7761 10 7.5 C10 7.2239 10.2239 7 10.5 7 C10.7761 7 "
              "11 7.2239 11 7.5 C11 7.7761 10.7761 8 10.5 8 Z M10.5 5 C10.2239 5 10 4.7761 10 4.5 C10 4.2239 10.2239 4 "
              "10.5 4 C10.7761 4 11 4.2239 11 4.5 C11 4.7761 10.7761 5 10.5 5 Z M14 8 C13.7239 8 13.5 7.7761 13.5 7.5 "
              "C13.5 7.2239 13.7239 7 14 7 C14.2761 7 14.5 7.2239 14.5 7.5 C14.5 7.7761 14.2761 8 14 8 Z M14 6 "
              "C13.7239 6 13.5 5.7761 13.5 5.5 C13.5 5.2239 13.7239 5 14 5 C14.2761 5 14.5 5.2239 14.5 5.5 C14.5 "
              "5.7761 14.2761 6 14 6 Z",
              gradient("#262626", "#0D0D0D"), EvenOdd),
        layer("M10 9.9431 L10 12 L9 12 L9 13 L11 13 L11 9.9431 C11.5826 9.8058 12 9.4354 12 9 C12 8.4477 11.3284 8 "
              "10.5 8 C9.6716 8 9 8.4477 9 9 C9 9.4354 9.4174 9.8058 10 9.9431 Z",
              gradient("#ECCE3E", "#D9BC2D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gi", Rows);
    return image;
}

} // namespace tanvex::common::flags
