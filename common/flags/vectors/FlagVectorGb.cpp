// United Kingdom: the Union Jack over the whole field.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGb()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Set 0.0019 to the left: a hairline of the base layer stays at the right edge.
        layer("M -0.0019,0 h 21 v 15 h -21 Z", gradient("#FF0A17A7", "#FF030E88"), EvenOdd),
        // The white upright cross and the white saltire in one outline, past the four corners.
        layer("M 5.0034,10 L -0.0019,10 L -0.0019,5 L 5.0034,5 L -2.0821,0.2207 L -0.9637,-1.4373 L 7.9981,4.6075 "
              "L 7.9981,-1 L 12.9981,-1 L 12.9981,4.6075 L 21.96,-1.4373 L 23.0784,0.2207 L 15.9928,5 L 20.9981,5 "
              "L 20.9981,10 L 15.9928,10 L 23.0784,14.7793 L 21.96,16.4373 L 12.9981,10.3925 L 12.9981,16 "
              "L 7.9981,16 L 7.9981,10.3925 L -0.9637,16.4373 L -2.0821,14.7793 L 5.0034,10 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        // The red saltire: four strips 0.5 wide with rounded ends, one per arm.
        layer("M 14.1365,4.958 L 23.6355,-1.2911 C 23.7509,-1.367 23.7829,-1.5221 23.707,-1.6374 "
              "C 23.6311,-1.7527 23.4761,-1.7847 23.3607,-1.7089 L 13.8617,4.5403 C 13.7463,4.6162 13.7143,4.7712 "
              "13.7902,4.8865 C 13.8661,5.0019 14.0211,5.0339 14.1365,4.958 Z",
              solid("#FFDB1F35"), NonZero),
        layer("M 14.868,10.4804 L 23.3833,16.2201 C 23.4978,16.2972 23.6532,16.267 23.7304,16.1525 "
              "C 23.8076,16.038 23.7773,15.8826 23.6628,15.8055 L 15.1474,10.0658 C 15.0329,9.9887 14.8776,10.0189 "
              "14.8004,10.1334 C 14.7232,10.2479 14.7535,10.4033 14.868,10.4804 Z",
              solid("#FFDB1F35"), NonZero),
        layer("M 6.142,4.5255 L -2.7403,-1.4605 C -2.8548,-1.5377 -3.0102,-1.5074 -3.0873,-1.393 "
              "C -3.1645,-1.2785 -3.1342,-1.1231 -3.0197,-1.0459 L 5.8625,4.9402 C 5.977,5.0173 6.1324,4.9871 "
              "6.2096,4.8726 C 6.2867,4.7581 6.2565,4.6027 6.142,4.5255 Z",
              solid("#FFDB1F35"), NonZero),
        layer("M 6.8275,9.9953 L -3.0182,16.5245 C -3.1332,16.6008 -3.1647,16.7559 -3.0883,16.871 "
              "C -3.012,16.9861 -2.8569,17.0175 -2.7418,16.9412 L 7.1038,10.412 C 7.2189,10.3357 7.2503,10.1806 "
              "7.174,10.0655 C 7.0977,9.9504 6.9425,9.919 6.8275,9.9953 Z",
              solid("#FFDB1F35"), NonZero),
        layer("M -0.0019,9 l 9,0 l 0,6 l 3,0 l 0,-6 l 9,0 l 0,-3 l -9,0 l 0,-6 l -3,0 l 0,6 l -9,0 Z",
              gradient("#FFE6273E", "#FFCF152B"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gb", Rows);
    return image;
}

} // namespace tanvex::common::flags
