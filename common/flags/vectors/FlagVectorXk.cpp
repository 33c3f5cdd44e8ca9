// Kosovo: a blue field with six white four-pointed stars in an arc above a golden map.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds the flag picture once from a constant table and returns the same object on every later
// call.
const FlagImage& flagVectorXk()
{
    using namespace rows;
    // Each star has its tips 0.7071 across and down from its centre, a distance of 1, and its
    // notches 0.5 away. The one centred on (9, 3) has a tip at (8.2929, 3.7071) and a notch at (9,
    // 3.5), so moving a star means shifting all eight points alike.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FF2F5FBF", "#FF244EA3", spanY(0, 15, 10.5)), EvenOdd),
        layer("M9 3.5 L8.2929 3.7071 L8.5 3 L8.2929 2.2929 L9 2.5 L9.7071 2.2929 L9.5 3 L9.7071 3.7071 Z M12 3.5 "
              "L11.2929 3.7071 L11.5 3 L11.2929 2.2929 L12 2.5 L12.7071 2.2929 L12.5 3 L12.7071 3.7071 Z M15 4.5 "
              "L14.2929 4.7071 L14.5 4 L14.2929 3.2929 L15 3.5 L15.7071 3.2929 L15.5 4 L15.7071 4.7071 Z M17 6.5 "
              "L16.2929 6.7071 L16.5 6 L16.2929 5.2929 L17 5.5 L17.7071 5.2929 L17.5 6 L17.7071 6.7071 Z M4 6.5 "
              "L3.2929 6.7071 L3.5 6 L3.2929 5.2929 L4 5.5 L4.7071 5.2929 L4.5 6 L4.7071 6.7071 Z M6 4.5 "
              "L5.2929 4.7071 L5.5 4 L5.2929 3.2929 L6 3.5 L6.7071 3.2929 L6.5 4 L6.7071 4.7071 Z",
              gradient("#FFFFFFFF", "#FFF0F0F0", spanY(2.2929, 6.7071, 10.5)), EvenOdd),
        layer("M9 10 L8 9.5 L7 7.5 L8 7.5 L9 6.5 L9.5 5.5 L10.5 5 L11 5.5 L12 6 L12 6.5 L12.5 7 L14 8 L13.5 9.5 L12 11 "
              "L11.5 10 L10 11 L10 12 L9.5 11.5 Z",
              gradient("#FFE9C072", "#FFCFA557", spanY(5, 12, 10.5)), EvenOdd),
    };
    // Static storage keeps the returned reference valid after the call.
    static const FlagImage image = buildFlag(u"Xk", Rows);
    return image;
}

} // namespace tanvex::common::flags
