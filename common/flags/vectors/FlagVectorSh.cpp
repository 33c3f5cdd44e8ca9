// Saint Helena: a dark-blue field with the Union Jack in the canton and a light-blue shield in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSh()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FF07319C", "#FF00247E"), EvenOdd),
        layer("M13 9.5L13 6.5096C13 6.2282 13.2148 6 13.4977 6L17.5023 6C17.7772 6 18 6.2266 18 6.5096L18 9.5"
              "C18 11.5 15.5 12 15.5 12C15.5 12 13 11.5 13 9.5Z",
              gradient("#FFA7D2FF", "#FF91C6FD"), EvenOdd),
        groupBegins,
        layer("M13.5 12.5C14.3284 12.5 14.5 11.1046 14.5 10C14.5 8.8954 14.3284 8.5 13.5 8.5"
              "C12.6716 8.5 12 8.8954 12 10C12 11.1046 12.6716 12.5 13.5 12.5Z",
              gradient("#FFEE7B2D", "#FFCC621A"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M14 10.5a1.5 1 0 1 0 3 0a1.5 1 0 1 0 -3 0Z", solid("#FFA75113"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M14.5 9.5a1 1 0 1 0 2 0a1 1 0 1 0 -2 0Z", solid("#FFFFFFFF"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M13 6h5v2h-5Z", gradient("#FFFFFC4B", "#FFFFFC38"), EvenOdd),
        shared(unionJackCanton),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Sh", Rows);
    return image;
}

} // namespace tanvex::common::flags
