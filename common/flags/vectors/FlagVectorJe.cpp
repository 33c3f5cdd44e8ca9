// Jersey: a red saltire on the white field with a red shield at the top, a yellow disc on it and a yellow oval
// above it.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Draws Jersey's saltire, shield and yellow shapes in that order and keeps the result for later
// calls. No row here paints a field, so the saltire follows baseLayer directly.
const FlagImage& flagVectorJe()
{
    using namespace rows;
    // The saltire's ends run past the flag, from x -2.08 to 23.0805, so its arms reach right into
    // the corners. The last row holds two outlines that do not overlap, a disc of radius 0.5 and
    // an oval 3 wide and 1 high. They share one gradient from y 0.9973 to 3.9973, and the oval's
    // lower edge touches the shield's top at 1.9973.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 10.5002 6.2911 L -0.9616 -1.44 L -2.08 0.2181 L 8.7119 7.4973 L -2.08 14.7766 L -0.9616 16.4347 "
              "L 10.5002 8.7036 L 21.9621 16.4347 L 23.0805 14.7766 L 12.2885 7.4973 L 23.0805 0.2181 L 21.9621 -1.44 "
              "L 10.5002 6.2911 Z",
              gradient("#EF273F", "#DB1C33", spanY(-1.44, 16.4347, 10.5002)), EvenOdd),
        layer("M 9.0002 2.502 C 9.0002 2.2233 9.216 1.9973 9.4956 1.9973 L 11.5048 1.9973 "
              "C 11.7784 1.9973 12.0002 2.2114 12.0002 2.502 L 12.0002 3.4927 "
              "C 12.0002 3.7714 11.8397 4.1579 11.6523 4.3452 L 10.8481 5.1494 "
              "C 10.656 5.3416 10.3397 5.3368 10.1523 5.1494 L 9.3481 4.3452 "
              "C 9.156 4.1531 9.0002 3.7833 9.0002 3.4927 L 9.0002 2.502 Z",
              gradient("#F22A41", "#E51D34", spanY(1.9973, 5.3416, 10.5002)), EvenOdd),
        layer("M 10.5002 3.9973 C 10.2241 3.9973 10.0002 3.7735 10.0002 3.4973 "
              "C 10.0002 3.2212 10.2241 2.9973 10.5002 2.9973 C 10.7764 2.9973 11.0002 3.2212 11.0002 3.4973 "
              "C 11.0002 3.7735 10.7764 3.9973 10.5002 3.9973 Z M 10.5002 1.9973 "
              "C 9.6718 1.9973 9.0002 1.7735 9.0002 1.4973 C 9.0002 1.2212 9.6718 0.9973 10.5002 0.9973 "
              "C 11.3287 0.9973 12.0002 1.2212 12.0002 1.4973 C 12.0002 1.7735 11.3287 1.9973 10.5002 1.9973 Z",
              gradient("#FADF46", "#F9DC38", spanY(0.9973, 3.9973, 10.5002)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Je", Rows);
    return image;
}

} // namespace tanvex::common::flags
