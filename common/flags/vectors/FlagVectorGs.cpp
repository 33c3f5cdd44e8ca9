// South Georgia and the South Sandwich Islands: a blue field, the Union Jack and the arms.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGs()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#07319C", "#00247E"), EvenOdd),
        shared(unionJackCanton),
        layer("M17.5 9.5 a1 1.5 0 1 0 2 0 a1 1.5 0 1 0 -2 0 Z", gradient("#1E1E1E", "#000000"), EvenOdd),
        groupBegins,
        layer("M17 10 a1 1.5 0 1 0 2 0 a1 1.5 0 1 0 -2 0 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M13.5 9.5 a1 1.5 0 1 0 2 0 a1 1.5 0 1 0 -2 0 Z", gradient("#A2ADB0", "#8B9497"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M14 10 a1 1.5 0 1 0 2 0 a1 1.5 0 1 0 -2 0 Z", gradient("#4F4F4F", "#2B2B2B"), EvenOdd),
        layer("M16.5 12.5 C17.3284 13 18 12.7761 18 12.5 C18 12.2239 17.3284 12 16.5 12 C15.6716 12 15 12.2239 15 "
              "12.5 C15 12.7761 15.6716 13 16.5 12.5 Z",
              gradient("#FEC241", "#FEBB2C"), EvenOdd),
        layer("M17.5 5.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M15.5 4.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#A84B14", "#913F0E"), EvenOdd),
        layer("M15.5 3.75 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#CFB063", "#BEA157"), EvenOdd),
        layer("M15.5 11.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M13.5 5.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M14 6.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#2D42FF", "#0B24FC"), EvenOdd),
        layer("M17 6.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#2D42FF", "#0B24FC"), EvenOdd),
        // Its gradient runs along (2, 1).
        layer("M18 8 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#E3DC3D", "#CFC82A", spanFrom(18, 7, 20, 8)),
              EvenOdd),
        layer("M16 7.5 L15.5 8 L17.5 8 L17 7.5 L17.5 6 C17.5 6 17.0523 5 16.5 5 C15.9477 5 15.5 6 15.5 6 Z",
              gradient("#7F7D7D", "#656263"), EvenOdd),
        layer("M16.5 6.5 C16.5 6.5 17 6.3881 17 6.12 C17 6.1119 16.5 6 16.5 6 C16.5 6 16 6.1119 16 6.12 C16 6.3881 "
              "16.5 6.5 16.5 6.5 Z",
              solid("#5D0543"), EvenOdd),
        layer("M15.0068 8.5059 C15.0031 8.2265 15.2158 8 15.4954 8 L17.5046 8 C17.7782 8 18.0031 8.2307 18.0068 "
              "8.5059 L18.0303 10.2512 C18.0322 10.3886 17.9342 10.5656 17.8228 10.639 L16.7278 11.361 C16.6113 "
              "11.4377 16.4195 11.4344 16.3106 11.361 L15.2399 10.639 C15.126 10.5623 15.0322 10.3926 15.0303 10.2512 "
              "Z",
              gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M16.5 10.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", solid("#225DA4"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M14.5 9.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", solid("#225DA4"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M15 8 L18 8 L16.5 11 Z", gradient("#0F8012", "#0B6A0D"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M15.5 9.5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0 Z", gradient("#FFCF44", "#FCC72E"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Gs", Rows);
    return image;
}

} // namespace tanvex::common::flags
