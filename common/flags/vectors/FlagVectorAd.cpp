// Andorra: a vertical tricolour of blue, yellow and red with a small shield at the centre.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorAd()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#1537D1", "#0522A5", spanY(0, 15, 10.5)), EvenOdd),
        layer("M10 0 h11 v15 h-11 Z", gradient("#EA3058", "#CE173E", spanY(0, 15, 15.5)), EvenOdd),
        layer("M7 0 h7 v15 h-7 Z", gradient("#FFCF3C", "#FECB2F", spanY(0, 15, 10.5)), EvenOdd),
        layer("M9.5 6.5 l1 0 l0 0.5 l-1 0 Z", solid("#FFEDB1"), EvenOdd),
        // The shield's frame: the inner outline, wound the other way, is cut out.
        layer("M9.52 6 L11.48 6 C11.76 6 11.98 6.22 11.98 6.5 L11.98 7.6 C11.98 8.45 11.3 9 10.5 9 C9.7 9 9.02 8.45 "
              "9.02 7.6 L9.02 6.5 C9.02 6.22 9.24 6 9.52 6 Z M11.48 6.6 C11.48 6.545 11.435 6.5 11.38 6.5 L9.62 6.5 "
              "C9.565 6.5 9.52 6.545 9.52 6.6 L9.52 7.6 C9.52 8.15 9.96 8.5 10.5 8.5 C11.04 8.5 11.48 8.15 11.48 7.6 "
              "L11.48 6.6 Z",
              solid("#D32E28"), NonZero),
        layer("M9.5 7 l2 0 l0 0.5 l-0.5 0 l-1 0 l-0.5 0 Z", solid("#D32E28"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ad", Rows);
    return image;
}

} // namespace tanvex::common::flags
