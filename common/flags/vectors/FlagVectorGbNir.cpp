// Northern Ireland: the red cross on white with a star, a hand and a crown.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGbNir()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 9,6 L 0,6 L 0,9 L 9,9 L 9,15 L 12,15 L 12,9 L 21,9 L 21,6 L 12,6 L 12,0 L 9,0 L 9,6 Z",
              gradient("#FFE82739", "#FFCA1A2B"), EvenOdd),
        layer("M 11.5165,9.2606 l -1.0165,1.7394 l -1.0165,-1.7394 l -2.0146,-0.0106 l 0.9981,-1.75 l -0.9981,-1.75 l "
              "2.0146,-0.0106 l 1.0165,-1.7394 l 1.0165,1.7394 l 2.0146,0.0106 l -0.9981,1.75 l 0.9981,1.75 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M 9.5506,7.0059 C 9.5227,6.7265 9.7086,6.4305 9.9746,6.3418 L 10.5254,6.1582 C 10.7875,6.0708 "
              "11,6.2213 11,6.5078 L 11,7.5 C 11,7.5 11.3211,6.4634 11.5,7 C 11.6789,7.5366 11.3721,8.5264 "
              "11.3721,8.5264 C 11.3047,8.788 11.0287,9 10.7422,9 L 10.2578,9 C 9.9774,9 9.7269,8.7693 9.6994,8.4941 L "
              "9.5506,7.0059 Z",
              gradient("#FFE6101E", "#FFCA0814"), EvenOdd),
        layer("M 10.4992,2.9084 C 9.9886,2.9084 9.5334,3.2116 9.3316,3.6711 L 9.2311,3.9 L 9.6889,4.101 L "
              "9.7894,3.8721 C 9.9121,3.5927 10.1888,3.4084 10.4992,3.4084 C 10.8075,3.4084 11.0826,3.5901 "
              "11.2066,3.8665 L 11.3089,4.0946 L 11.7651,3.89 L 11.6628,3.6619 C 11.4589,3.2073 11.0063,2.9084 "
              "10.4992,2.9084 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), NonZero),
        layer("M 9,3.75 L 10,4 L 10.5,3.5 L 11,4 L 12,3.75 L 11.5964,4.759 C 11.5432,4.8921 11.3925,5 11.2548,5 L "
              "9.7452,5 C 9.6098,5 9.4608,4.9019 9.4036,4.759 L 9,3.75 Z M 10.5,3 C 10.2239,3 10,2.7761 10,2.5 C "
              "10,2.2239 10.2239,2 10.5,2 C 10.7761,2 11,2.2239 11,2.5 C 11,2.7761 10.7761,3 10.5,3 Z",
              gradient("#FFFFD148", "#FFFFCB2F"), EvenOdd),
        groupBegins,
        layer("M 10.5,4.5 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FF5169E2"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 11.5,4.5 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFD34D43"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 9.5,4.5 m -1,0 a 1,1 0 1,1 2,0 a 1,1 0 1,1 -2,0", solid("#FFD34D43"), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"GbNir", Rows);
    return image;
}

} // namespace tanvex::common::flags
