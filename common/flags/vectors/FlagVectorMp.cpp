// Northern Mariana Islands: a blue field with a white ring, a grey stone pillar standing in it and a white star
// over the pillar.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMp()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#1E8BD6", "#1074BA", spanY(0, 15, 10.5)), EvenOdd),
        // The inner circle runs against the outer one, so the non-zero rule leaves the disc inside it open.
        layer("M 10.5 12.5 C 13.2614 12.5 15.5 10.2614 15.5 7.5 C 15.5 4.7386 13.2614 2.5 10.5 2.5 "
              "C 7.7386 2.5 5.5 4.7386 5.5 7.5 C 5.5 10.2614 7.7386 12.5 10.5 12.5 L 10.5 12.5 Z M 10.5 11.5 "
              "C 8.2909 11.5 6.5 9.7091 6.5 7.5 C 6.5 5.2909 8.2909 3.5 10.5 3.5 C 12.7091 3.5 14.5 5.2909 14.5 7.5 "
              "C 14.5 9.7091 12.7091 11.5 10.5 11.5 L 10.5 11.5 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(2.5, 12.5, 10.5)), NonZero),
        layer("M 8.9377 5.997 C 8.9721 5.4464 9.4427 5 9.999 5 L 11.001 5 C 11.5528 5 12.0283 5.453 12.0623 5.997 "
              "L 12.4377 12.003 C 12.4721 12.5536 12.0566 13 11.4906 13 L 9.5094 13 "
              "C 8.9519 13 8.5283 12.547 8.5623 12.003 L 8.9377 5.997 Z",
              gradient("#A9A7A9", "#8C8A8C", spanY(5, 13, 10.5002)), EvenOdd),
        layer("M 10.5 9.515 l -2.0572 1.4666 l 0.7591 -2.4098 l -2.0305 -1.5034 l 2.5264 -0.0227 l 0.8023 -2.3957 "
              "l 0.8023 2.3957 l 2.5264 0.0227 l -2.0305 1.5034 l 0.7591 2.4098 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(4.6500006, 10.9816, 10.5001)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mp", Rows);
    return image;
}

} // namespace tanvex::common::flags
