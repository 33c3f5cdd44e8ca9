// Qatar: a maroon field with a white band at the hoist whose fly edge is serrated.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorQa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FFA6264C", "#FF8C1E3E"), EvenOdd),
        layer("M0 15l7.5 0l-1.5 -1l1.5 -1l-1.5 -1l1.5 -1l-1.5 -1l1.5 -1l-1.5 -1l1.5 -1l-1.5 -1l1.5 -1l-1.5 -1l1.5 -1"
              "l-1.5 -1l1.5 -1l-1.5 -1l-6 0Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Qa", Rows);
    return image;
}

} // namespace tanvex::common::flags
