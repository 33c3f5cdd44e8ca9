// Bermuda: a red field with the Union Jack in the canton and a white shield in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#DC1F37", "#CF142C", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 0 h9 v7 h-9 Z", gradient("#042C90", "#00247E", spanY(0, 7, 4.5)), EvenOdd),
        shared(unionJackCanton),
        layer("M13 7.5 L13 5 L15 5 L17 5 L17 7.5 C17 9 15 10 15 10 C15 10 13 9 13 7.5 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 15)), EvenOdd),
        groupBegins,
        layer("M15 8 m-1 0 a1 1 0 1 1 2 0 a1 1 0 1 1 -2 0", solid("#65B5D2"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M15 7 C14.7239 7 14.5 6.7761 14.5 6.5 C14.5 6.2239 14.7239 6 15 6 C15.2761 6 15.5 6.2239 15.5 6.5 "
              "C15.5 6.7761 15.2761 7 15 7 Z M14 8 C13.7239 8 13.5 7.7761 13.5 7.5 C13.5 7.2239 13.7239 7 14 7 "
              "C14.2761 7 14.5 7.2239 14.5 7.5 C14.5 7.7761 14.2761 8 14 8 Z M16 8 C15.7239 8 15.5 7.7761 15.5 7.5 "
              "C15.5 7.2239 15.7239 7 16 7 C16.2761 7 16.5 7.2239 16.5 7.5 C16.5 7.7761 16.2761 8 16 8 Z",
              gradient("#E20B0C", "#D40001", spanY(6, 8, 15)), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M13 9 h4 v1 h-4 Z", solid("#2F8F22"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Bm", Rows);
    return image;
}

} // namespace tanvex::common::flags
