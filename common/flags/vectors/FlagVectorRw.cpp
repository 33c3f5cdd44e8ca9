// Rwanda: blue, yellow and green bands with a sun in the blue band towards the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorRw()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 11h21v4h-21Z", gradient("#FF2D754D", "#FF235F3E"), EvenOdd),
        layer("M0 0h21v7h-21Z", gradient("#FF25B1EB", "#FF1AA3DC"), EvenOdd),
        layer("M0 7h21v4h-21Z", gradient("#FFFAD546", "#FFFAD12F"), EvenOdd),
        layer("M16 4.5l-0.7654 0.8478l0.0583 -1.1407l-1.1407 0.0583l0.8478 -0.7654l-0.8478 -0.7654l1.1407 0.0583"
              "l-0.0583 -1.1407l0.7654 0.8478l0.7654 -0.8478l-0.0583 1.1407l1.1407 -0.0583l-0.8478 0.7654"
              "l0.8478 0.7654l-1.1407 -0.0583l0.0583 1.1407Z",
              gradient("#FFEDC738", "#FFE5BE2A"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Rw", Rows);
    return image;
}

} // namespace tanvex::common::flags
