// Niue: a yellow field with the Union Jack on a blue rectangle in the canton, a blue disc on the crossing and
// five small yellow discs.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorNu()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FCD54E", "#FCD036", spanY(0, 15, 10.5)), EvenOdd),
        layer("M0 0 h9 v7 h-9 Z", gradient("#053C8A", "#002B67", spanY(0, 7, 4.5)), EvenOdd),
        shared(unionJackCanton),
        layer("M 4.5 3.5 m -1 0 a 1 1 0 1 1 2 0 a 1 1 0 1 1 -2 0", gradient("#053C8A", "#002B67", spanY(2.5, 4.5, 4.5)),
              EvenOdd),
        layer("M4.5 4 C4.2239 4 4 3.7761 4 3.5 C4 3.2239 4.2239 3 4.5 3 C4.7761 3 5 3.2239 5 3.5 "
              "C5 3.7761 4.7761 4 4.5 4 Z M6.5 4 C6.2239 4 6 3.7761 6 3.5 C6 3.2239 6.2239 3 6.5 3 "
              "C6.7761 3 7 3.2239 7 3.5 C7 3.7761 6.7761 4 6.5 4 Z M2.5 4 C2.2239 4 2 3.7761 2 3.5 "
              "C2 3.2239 2.2239 3 2.5 3 C2.7761 3 3 3.2239 3 3.5 C3 3.7761 2.7761 4 2.5 4 Z M4.5 2 "
              "C4.2239 2 4 1.7761 4 1.5 C4 1.2239 4.2239 1 4.5 1 C4.7761 1 5 1.2239 5 1.5 C5 1.7761 4.7761 2 4.5 2 Z "
              "M4.5 6 C4.2239 6 4 5.7761 4 5.5 C4 5.2239 4.2239 5 4.5 5 C4.7761 5 5 5.2239 5 5.5 "
              "C5 5.7761 4.7761 6 4.5 6 Z",
              gradient("#FDD650", "#FCD036", spanY(1, 6, 4.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Nu", Rows);
    return image;
}

} // namespace tanvex::common::flags
