// Mauritania: a green field with a gold crescent, horns up, and a gold star between the horns.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorMr()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#108B4D", "#0A6135", spanY(0, 15, 10.5)), EvenOdd),
        layer("M 14.8602 5.8 C 14.8967 6.0306 14.9156 6.267 14.9156 6.5078 "
              "C 14.9156 8.9931 12.9009 11.0078 10.4156 11.0078 C 7.9303 11.0078 5.9156 8.9931 5.9156 6.5078 "
              "C 5.9156 6.267 5.9345 6.0306 5.9709 5.8 C 6.3104 7.949 8.1711 9.5922 10.4156 9.5922 "
              "C 12.66 9.5922 14.5207 7.949 14.8602 5.8 L 14.8602 5.8 Z M 10.5 6.4231 L 9.2639 7.3042 L 9.72 5.8564 "
              "L 8.5 4.9531 L 10.0179 4.9394 L 10.5 3.5 L 10.9821 4.9394 L 12.5 4.9531 L 11.28 5.8564 "
              "L 11.7361 7.3042 L 10.5 6.4231 L 10.5 6.4231 Z",
              gradient("#FFC941", "#FFC42E", spanY(3.5, 11.0078, 10.4156)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Mr", Rows);
    return image;
}

} // namespace tanvex::common::flags
