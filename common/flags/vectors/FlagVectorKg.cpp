// Kyrgyzstan: a red field with a yellow sun, a disc inside a ring of fourteen rays.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorKg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#F22A46", "#E71834", spanY(0, 15, 10.5)), EvenOdd),
        layer("M10.5 7.5 m-2.5 0 a2.5 2.5 0 1 1 5 0 a2.5 2.5 0 1 1 -5 0",
              gradient("#FFF04D", "#FFEE35", spanY(5, 10, 10.5)), EvenOdd),
        // The rays: a fourteen-pointed star with a circle of radius 3.5 cut out of it.
        layer("M 10.5 11.0352 L 9.2761 12.8621 L 8.9661 10.6851 L 7.0708 11.8001 L 7.7361 9.7042 L 5.5447 9.8864 "
              "L 7.0534 8.2867 L 5 7.5 L 7.0534 6.7133 L 5.5447 5.1136 L 7.7361 5.2958 L 7.0708 3.1999 "
              "L 8.9661 4.3149 L 9.2761 2.1379 L 10.5 3.9648 L 11.7239 2.1379 L 12.0339 4.3149 L 13.9292 3.1999 "
              "L 13.2639 5.2958 L 15.4553 5.1136 L 13.9466 6.7133 L 16 7.5 L 13.9466 8.2867 L 15.4553 9.8864 "
              "L 13.2639 9.7042 L 13.9292 11.8001 L 12.0339 10.6851 L 11.7239 12.8621 L 10.5 11.0352 Z M 10.5 11 "
              "C 12.433 11 14 9.433 14 7.5 C 14 5.567 12.433 4 10.5 4 C 8.567 4 7 5.567 7 7.5 "
              "C 7 9.433 8.567 11 10.5 11 Z",
              gradient("#FFF04D", "#FFEE35", spanY(2.1379, 12.8621, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Kg", Rows);
    return image;
}

} // namespace tanvex::common::flags
