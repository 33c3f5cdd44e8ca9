// Ethiopia: green, yellow and red bands with a blue disc bearing a star.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorEt()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 5 h -21 Z", gradient("#FF20AA46", "#FF168835"), EvenOdd),
        layer("M 0,10 h 21 v 5 h -21 Z", gradient("#FFE92F3B", "#FFD81824"), EvenOdd),
        layer("M 0,5 h 21 v 5 h -21 Z", gradient("#FFFADF50", "#FFFCDC34"), EvenOdd),
        layer("M 10.5,7.5 m -3.5,0 a 3.5,3.5 0 1,1 7,0 a 3.5,3.5 0 1,1 -7,0", gradient("#FF205CCA", "#FF154BAD"),
              EvenOdd),
        // A star with a smaller star, wound the other way, cut out of it.
        layer("M 10.5,8.475 L 9.0305,9.5225 L 9.5727,7.8013 L 8.1224,6.7275 L 9.9269,6.7112 L 10.5,5 L 11.0731,6.7112 "
              "L 12.8776,6.7275 L 11.4273,7.8013 L 11.9695,9.5225 L 10.5,8.475 Z M 10.5,7.861 L 11.044,8.2488 L "
              "10.8433,7.6115 L 11.3802,7.214 L 10.7122,7.208 L 10.5,6.5745 L 10.2878,7.208 L 9.6198,7.214 L "
              "10.1567,7.6115 L 9.956,8.2488 L 10.5,7.861 Z",
              gradient("#FFFFDB3D", "#FFFDD420"), NonZero),
    };
    static const FlagImage image = buildFlag(u"Et", Rows);
    return image;
}

} // namespace tanvex::common::flags
