// Kenya: black, red and green bands edged in white, and a red shield with black ovals on either side and a white
// spine.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds Kenya's flag once, bands first and then the shield with its ovals and spine, and returns
// the same image on later calls.
const FlagImage& flagVectorKe()
{
    using namespace rows;
    // The white band covers y 4 to 11 and the red one after it only 5 to 10, which leaves a white
    // edge of 1 on both sides. The shield spans x 8 to 13, and the black ovals, at 4 to 9 and 12
    // to 17, each overlap it by 1. The spine is three ovals in one path that touch at y 6 and 9
    // but do not overlap, so EvenOdd fills them all.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v4 h-21 Z", gradient("#262626", "#0D0D0D", spanY(0, 4, 10.5)), EvenOdd),
        layer("M0 11 h21 v4 h-21 Z", gradient("#018301", "#006700", spanY(11, 15, 10.5)), EvenOdd),
        layer("M0 4 h21 v7 h-21 Z", gradient("#FFFFFF", "#F0F0F0", spanY(4, 11, 10.5)), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#DC0808", "#BC0000", spanY(5, 10, 10.5)), EvenOdd),
        layer("M 10.5 12.5 C 11.5 12.5 13 10.5376 13 7.5 C 13 4.4624 11.5 2.5 10.5 2.5 C 9.5 2.5 8 4.4624 8 7.5 "
              "C 8 10.5376 9.5 12.5 10.5 12.5 Z",
              solid("#BC0000"), EvenOdd),
        groupBegins,
        layer("M 4 7.5 a 2.5 5.5 0 1 0 5 0 a 2.5 5.5 0 1 0 -5 0 Z", gradient("#262626", "#0D0D0D", spanY(2, 13, 6.5)),
              EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 12 7.5 a 2.5 5.5 0 1 0 5 0 a 2.5 5.5 0 1 0 -5 0 Z", gradient("#262626", "#0D0D0D", spanY(2, 13, 14.5)),
              EvenOdd),
        groupEnds,
        groupBegins,
        layer("M 10.5 9 C 10.2239 9 10 8.3284 10 7.5 C 10 6.6716 10.2239 6 10.5 6 C 10.7761 6 11 6.6716 11 7.5 "
              "C 11 8.3284 10.7761 9 10.5 9 Z M 10.5 6 C 10.2239 6 10 5.1046 10 4 C 10 2.8954 10.2239 2 10.5 2 "
              "C 10.7761 2 11 2.8954 11 4 C 11 5.1046 10.7761 6 10.5 6 Z M 10.5 13 C 10.2239 13 10 12.1046 10 11 "
              "C 10 9.8954 10.2239 9 10.5 9 C 10.7761 9 11 9.8954 11 11 C 11 12.1046 10.7761 13 10.5 13 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(2, 13, 10.5)), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Ke", Rows);
    return image;
}

} // namespace tanvex::common::flags
