// French Guiana: green and yellow halves divided diagonally with a red star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGf()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#2DA446", "#218736"), EvenOdd),
        layer("M0 0 l21 15 l-21 0 Z", gradient("#FFE24A", "#FCDC34"), EvenOdd),
        layer("M10.5 9.0735 L8.6632 10.4032 L9.3602 8.2454 L7.528 6.9094 L9.7956 6.9055 L10.5 4.7501 L11.2044 6.9055 "
              "L13.472 6.9094 L11.6398 8.2454 L12.3368 10.4032 Z",
              gradient("#E7242C", "#D61C24"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gf", Rows);
    return image;
}

} // namespace tanvex::common::flags
