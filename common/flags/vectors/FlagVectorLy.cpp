// Libya: red, black and green bands with a white crescent and a small white disc in the black band.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorLy()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 5 h21 v5 h-21 Z", gradient("#262626", "#0D0D0D", spanY(5, 10, 10.5)), EvenOdd),
        layer("M0 10 h21 v5 h-21 Z", gradient("#34B857", "#2B9E4A", spanY(10, 15, 10.5)), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#F41F34", "#E60B21", spanY(0, 5, 10.5)), EvenOdd),
        layer("M 11.3336 6.2527 C 11.3059 6.2509 11.2781 6.25 11.25 6.25 C 10.5596 6.25 10 6.8096 10 7.5 "
              "C 10 8.1904 10.5596 8.75 11.25 8.75 C 11.2781 8.75 11.3059 8.7491 11.3336 8.7473 "
              "C 11.0952 8.9069 10.8085 9 10.5 9 C 9.6716 9 9 8.3284 9 7.5 C 9 6.6716 9.6716 6 10.5 6 "
              "C 10.8085 6 11.0952 6.0931 11.3336 6.2527 Z M 11.5 8 C 11.2239 8 11 7.7761 11 7.5 "
              "C 11 7.2239 11.2239 7 11.5 7 C 11.7761 7 12 7.2239 12 7.5 C 12 7.7761 11.7761 8 11.5 8 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(6, 9, 10.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ly", Rows);
    return image;
}

} // namespace tanvex::common::flags
