// Jamaica: a green field with black triangles at the hoist and the fly under a yellow saltire.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds Jamaica's flag once and returns the same image each time.
const FlagImage& flagVectorJm()
{
    using namespace rows;
    // The saltire has to come last. The hoist triangle's tip is at x 9.0002, past the saltire's
    // notch at 8.7119, and the fly triangle's at 12.0002 lies inside the notch at 12.2885, so the
    // yellow hides both tips.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0.0002 -0.0027 h21 v15 h-21 Z", gradient("#1DBE4F", "#159B3F", spanY(-0.0027, 14.9973, 10.5002)),
              EvenOdd),
        layer("M 0.0002 -0.0027 l 9 7.5 l -9 7.5 Z", gradient("#262626", "#0D0D0D", spanY(-0.0027, 14.9973, 4.5002)),
              EvenOdd),
        layer("M 21.0002 -0.0027 l -9 7.5 l 9 7.5 Z", gradient("#262626", "#0D0D0D", spanY(-0.0027, 14.9973, 16.5002)),
              EvenOdd),
        layer("M 10.5002 6.2911 L -0.9616 -1.44 L -2.08 0.2181 L 8.7119 7.4973 L -2.08 14.7766 L -0.9616 16.4347 "
              "L 10.5002 8.7036 L 21.9621 16.4347 L 23.0805 14.7766 L 12.2885 7.4973 L 23.0805 0.2181 L 21.9621 -1.44 "
              "L 10.5002 6.2911 Z",
              gradient("#FFD646", "#FED02F", spanY(-1.44, 16.4347, 10.5002)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Jm", Rows);
    return image;
}

} // namespace tanvex::common::flags
