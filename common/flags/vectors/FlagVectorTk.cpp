// Tokelau: a blue field with a yellow canoe emblem and four white four-pointed stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTk()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FF0637C5", "#FF002CAA"), EvenOdd),
        layer("M4 12L19 12L19 13L3 13L4 12ZM11.5 6C14.5 4 18 2 18 2C18 2 16.3573 5.0734 16.5 6.5"
              "C16.6907 8.4068 19 11 19 11L5 11C5 11 8.5 8 11.5 6Z",
              gradient("#FFFDD33F", "#FFFED02F"), EvenOdd),
        layer("M4 9l-0.7071 0.2071l0.2071 -0.7071l-0.2071 -0.7071l0.7071 0.2071l0.7071 -0.2071l-0.2071 0.7071"
              "l0.2071 0.7071Z",
              solid("#FFFFFFFF"), EvenOdd),
        layer("M5 2.5l-0.7071 0.2071l0.2071 -0.7071l-0.2071 -0.7071l0.7071 0.2071l0.7071 -0.2071l-0.2071 0.7071"
              "l0.2071 0.7071Z",
              solid("#FFFFFFFF"), EvenOdd),
        layer("M7 5.5l-0.7071 0.2071l0.2071 -0.7071l-0.2071 -0.7071l0.7071 0.2071l0.7071 -0.2071l-0.2071 0.7071"
              "l0.2071 0.7071Z",
              solid("#FFFFFFFF"), EvenOdd),
        layer("M2 5.5l-0.7071 0.2071l0.2071 -0.7071l-0.2071 -0.7071l0.7071 0.2071l0.7071 -0.2071l-0.2071 0.7071"
              "l0.2071 0.7071Z",
              solid("#FFFFFFFF"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Tk", Rows);
    return image;
}

} // namespace tanvex::common::flags
