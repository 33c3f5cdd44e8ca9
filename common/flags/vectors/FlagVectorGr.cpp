// Greece: blue and white stripes with a white cross in the blue canton.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        // Eight rectangles; the field shows between them as the cross and the white stripes.
        layer("M0 0 h4 v4 h-4 Z M6 0 h4 v4 h-4 Z M10 0 h11 v2 h-11 Z M10 4 h11 v2 h-11 Z M10 8 h11 v2 h-11 Z M0 12 "
              "h21 v2 h-21 Z M6 6 h4 v4 h-4 Z M0 6 h4 v4 h-4 Z",
              gradient("#1C6DC1", "#1660AD"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gr", Rows);
    return image;
}

} // namespace tanvex::common::flags
