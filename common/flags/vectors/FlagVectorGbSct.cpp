// Scotland: a blue field with a white saltire.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGbSct()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0.0002,-0.0027 h 21 v 15 h -21 Z", gradient("#FF1479D0", "#FF0A68BA"), EvenOdd),
        layer("M 10.5002,6.2911 L -0.9616,-1.44 L -2.08,0.2181 L 8.7119,7.4973 L -2.08,14.7766 L -0.9616,16.4347 L "
              "10.5002,8.7036 L 21.9621,16.4347 L 23.0805,14.7766 L 12.2885,7.4973 L 23.0805,0.2181 L 21.9621,-1.44 L "
              "10.5002,6.2911 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"GbSct", Rows);
    return image;
}

} // namespace tanvex::common::flags
