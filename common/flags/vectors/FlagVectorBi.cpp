// Burundi: a white saltire with a white disc bearing three red stars, between red and green triangles.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorBi()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0.0002 -0.0027 h21 v15 h-21 Z", gradient("#E4233B", "#CC162C", spanY(-0.0027, 14.9973, 10.5002)),
              EvenOdd),
        layer("M-0.08 -0.0027 l9 7.5 l-9 7.5 Z", gradient("#34CD4E", "#2AB441", spanY(-0.0027, 14.9973, 4.42)),
              EvenOdd),
        layer("M21 -0.0027 l-9 7.5 l9 7.5 Z", gradient("#34CD4E", "#2AB441", spanY(-0.0027, 14.9973, 16.5)), EvenOdd),
        // The saltire and the disc in one outline, its arms cut at the viewport.
        layer("M8.2787 4.7927 L-0.9617 -1.44 L-2.0801 0.2181 L7.1603 6.4508 C7.0542 6.7895 7.0002 7.1424 7.0002 "
              "7.4973 C7.0002 7.8522 7.0542 8.2051 7.1603 8.5438 L-2.0801 14.7765 L-0.9617 16.4346 L8.2787 10.2019 "
              "C8.9048 10.7162 9.69 10.9973 10.5002 10.9973 C11.3104 10.9973 12.0956 10.7162 12.7217 10.2019 L21.9621 "
              "16.4346 L23.0805 14.7765 L13.8401 8.5438 C13.9462 8.2051 14.0002 7.8522 14.0002 7.4973 C14.0002 7.1424 "
              "13.9462 6.7895 13.8401 6.4508 L23.0805 0.2181 L21.9621 -1.44 L12.7217 4.7927 C12.0956 4.2784 11.3104 "
              "3.9973 10.5002 3.9973 C9.69 3.9973 8.9048 4.2784 8.2787 4.7927 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(-1.44, 16.4347, 10.50025)), EvenOdd),
        layer("M10.5002 6.4973 L9.7931 6.7044 L10.0002 5.9973 L9.7931 5.2902 L10.5002 5.4973 L11.2073 5.2902 L11.0002 "
              "5.9973 L11.2073 6.7044 L10.5002 6.4973 Z M9.0002 8.9973 L8.2931 9.2044 L8.5002 8.4973 L8.2931 7.7902 "
              "L9.0002 7.9973 L9.7073 7.7902 L9.5002 8.4973 L9.7073 9.2044 L9.0002 8.9973 Z M12.0002 8.9973 L11.2931 "
              "9.2044 L11.5002 8.4973 L11.2931 7.7902 L12.0002 7.9973 L12.7073 7.7902 L12.5002 8.4973 L12.7073 9.2044 "
              "L12.0002 8.9973 Z",
              gradient("#DF2239", "#CC162C", spanY(5.2902, 9.2044, 10.5002)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Bi", Rows);
    return image;
}

} // namespace tanvex::common::flags
