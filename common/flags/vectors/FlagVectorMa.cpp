// Morocco: a red field with a green star drawn as an outline.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMa()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#E33B44", "#C02A32", spanY(0, 15, 10.5)), EvenOdd),
        // The inner star runs against the outer one, so the non-zero rule leaves it open.
        layer("M 10.5 9.255 L 7.855 11.1406 L 8.8309 8.0423 L 6.2202 6.1094 L 9.4684 6.0802 L 10.5 3 L 11.5316 6.0802 "
              "L 14.7798 6.1094 L 12.1691 8.0423 L 13.145 11.1406 L 10.5 9.255 Z M 10.5 8.0269 L 11.2941 8.593 "
              "L 11.0011 7.6628 L 11.7849 7.0825 L 10.8097 7.0737 L 10.5 6.1489 L 10.1903 7.0737 L 9.2151 7.0825 "
              "L 9.9989 7.6628 L 9.7059 8.593 L 10.5 8.0269 Z",
              solid("#0A6135"), NonZero),
    };
    static const FlagImage image = buildFlag(u"Ma", Rows);
    return image;
}

} // namespace tanvex::common::flags
