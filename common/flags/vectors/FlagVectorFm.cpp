// Micronesia: a light blue field with four white stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorFm()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0,0 h 21 v 15 h -21 Z", gradient("#FF95CEF5", "#FF78B3DC"), EvenOdd),
        // Four stars under one gradient.
        layer("M 10.5,4.32 L 9.3244,5.118 L 9.7201,3.7534 L 8.5979,2.882 L 10.018,2.8366 L 10.5,1.5 L 10.982,2.8366 L "
              "12.4021,2.882 L 11.2799,3.7534 L 11.6756,5.118 L 10.5,4.32 Z M 10.5,12.32 L 9.3244,13.118 L "
              "9.7201,11.7534 L 8.5979,10.882 L 10.018,10.8366 L 10.5,9.5 L 10.982,10.8366 L 12.4021,10.882 L "
              "11.2799,11.7534 L 11.6756,13.118 L 10.5,12.32 Z M 14.5,8.32 L 13.3244,9.118 L 13.7201,7.7534 L "
              "12.5979,6.882 L 14.018,6.8366 L 14.5,5.5 L 14.982,6.8366 L 16.4021,6.882 L 15.2799,7.7534 L "
              "15.6756,9.118 L 14.5,8.32 Z M 6.5,8.32 L 5.3244,9.118 L 5.7201,7.7534 L 4.5979,6.882 L 6.018,6.8366 L "
              "6.5,5.5 L 6.982,6.8366 L 8.4021,6.882 L 7.2799,7.7534 L 7.6756,9.118 L 6.5,8.32 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Fm", Rows);
    return image;
}

} // namespace tanvex::common::flags
