// Saint Kitts and Nevis: green and red triangles parted by a black diagonal band with yellow edges that carries
// two white stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorKn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0.0013 10 l 21 -10 l -21 0 Z", gradient("#1EC160", "#169E4D", spanY(0, 10, 10.5013)), EvenOdd),
        layer("M 0.0013 15 l 21 0 l 0 -10 Z", gradient("#DF2A40", "#CC162C", spanY(5, 15, 10.5013)), EvenOdd),
        layer("M 0.5893 19.0001 l 24.5934 -15.3677 l -4.7693 -7.6324 l -24.5934 15.3677 Z",
              gradient("#FFD956", "#FCD036", spanY(-0.1494, 14.9571, 10.5013)), EvenOdd),
        layer("M -0.4706 17.304 l 24.5934 -15.3677 l -2.6496 -4.2402 l -24.5934 15.3677 Z",
              gradient("#262626", "#0D0D0D", spanY(-2.3039, 17.304, 10.5013)), EvenOdd),
        layer("M 15.2334 5.8481 l -0.7091 1.123 l -0.4601 -1.2459 l -1.2872 -0.3273 l 1.0427 -0.8226 l -0.0865 -1.3253 "
              "l 1.1045 0.7375 l 1.2337 -0.4918 l -0.3601 1.2784 l 0.8489 1.0214 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(3.25, 6.9711, 14.6686)), EvenOdd),
        layer("M 7.2334 10.6981 l -0.7091 1.123 l -0.4601 -1.2459 l -1.2872 -0.3273 l 1.0427 -0.8226 l -0.0865 -1.3253 "
              "l 1.1045 0.7375 l 1.2337 -0.4918 l -0.3601 1.2784 l 0.8489 1.0214 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(8.1, 11.8211, 6.6686)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Kn", Rows);
    return image;
}

} // namespace tanvex::common::flags
