// China: a red field with one large and four small yellow stars in the upper hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorCn()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 15 h -21 Z", gradient("#FFF1361D", "#FFDF2910"), EvenOdd),
        // Four small four-pointed stars, each turned towards the large one; one gradient, tilted,
        // spans them all.
        layer("M10.1294 4.483 L9.5 4.866 L9.517 4.1294 L9.134 3.5 L9.8706 3.517 L10.5 3.134 L10.483 3.8706 "
              "L10.866 4.5 L10.1294 4.483 Z "
              "M8.2808 2.4494 L7.5545 2.3256 L8.0506 1.7808 L8.1744 1.0545 L8.7192 1.5506 L9.4455 1.6744 "
              "L8.9494 2.2192 L8.8256 2.9455 L8.2808 2.4494 Z "
              "M8.6462 8.9782 L8.0305 9.3829 L8.0218 8.6462 L7.6171 8.0305 L8.3538 8.0218 L8.9695 7.6171 "
              "L8.9782 8.3538 L9.3829 8.9695 L8.6462 8.9782 Z "
              "M9.9132 6.9924 L9.1808 7.0736 L9.5076 6.4132 L9.4264 5.6808 L10.0868 6.0076 L10.8192 5.9264 "
              "L10.4924 6.5868 L10.5736 7.3192 L9.9132 6.9924 Z",
              gradient("#FFFFDC42", "#FFFDD217", spanFrom(8.7817, 1.1964, 9.6388, 9.241)), EvenOdd),
        layer("M 5,6.17 l -1.7634,1.2571 l 0.6506,-2.0655 l -1.7404,-1.2886 l 2.1655,-0.0195 l 0.6877,-2.0535 "
              "l 0.6877,2.0535 l 2.1655,0.0195 l -1.7404,1.2886 l 0.6506,2.0655 Z",
              gradient("#FFFFDC42", "#FFFDD217"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Cn", Rows);
    return image;
}

} // namespace tanvex::common::flags
