// Israel: a white field between two blue stripes with a blue six-pointed star drawn as two outlines.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorIl()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v3 h-21 Z", gradient("#0E46D4", "#0538B9"), EvenOdd),
        layer("M0 12 h21 v3 h-21 Z", gradient("#0E46D4", "#0538B9"), EvenOdd),
        layer("M0 3 h21 v9 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        layer("M7.5751 9.25 L10.5 3.9852 L13.4249 9.25 L7.5751 9.25 Z", solid("#00000000"), EvenOdd,
              stroke("#093EC5", 0.5)),
        layer("M7.5751 5.75 L10.5 11.0148 L13.4249 5.75 L7.5751 5.75 Z", solid("#00000000"), EvenOdd,
              stroke("#093EC5", 0.5)),
    };
    static const FlagImage image = buildFlag(u"Il", Rows);
    return image;
}

} // namespace tanvex::common::flags
