// Philippines: blue and red bands with a white triangle at the hoist bearing a gold sun and three gold stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorPh()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M 0 7 h 21 v 8 h -21 Z", gradient("#DD1C34", "#CC162C", spanY(7, 15, 10.5)), EvenOdd),
        layer("M 0 0 h 21 v 7 h -21 Z", gradient("#0D4BC3", "#073DA6", spanY(0, 7, 10.5)), EvenOdd),
        layer("M 0 0 l 10 7.5 l -10 7.5 Z", gradient("#FFFFFF", "#F0F0F0", spanY(0, 15, 5)), EvenOdd),
        layer("M3.3991 8.495 L2.5433 9.8097 L2.8678 8.2749 C2.8156 8.2322 2.7678 8.1844 2.7251 8.1322 L1.1903 8.4567 "
              "L2.505 7.6009 C2.5017 7.5674 2.5 7.5337 2.5 7.5 C2.5 7.4663 2.5017 7.4326 2.505 7.3991 L1.1903 6.5433 "
              "L2.7251 6.8678 C2.7678 6.8156 2.8156 6.7678 2.8678 6.7251 L2.5433 5.1903 L3.3991 6.505 "
              "C3.4326 6.5017 3.4663 6.5 3.5 6.5 C3.5337 6.5 3.5674 6.5017 3.6009 6.505 L4.4567 5.1903 L4.1322 6.7251 "
              "C4.1844 6.7678 4.2322 6.8156 4.2749 6.8678 L5.8097 6.5433 L4.495 7.3991 "
              "C4.4983 7.4326 4.5 7.4663 4.5 7.5 C4.5 7.5337 4.4983 7.5674 4.495 7.6009 L5.8097 8.4567 L4.2749 8.1322 "
              "C4.2322 8.1844 4.1844 8.2322 4.1322 8.2749 L4.4567 9.8097 L3.6009 8.495 "
              "C3.5674 8.4983 3.5337 8.5 3.5 8.5 C3.4663 8.5 3.4326 8.4983 3.3991 8.495 L3.3991 8.495 Z M 7.5 8 "
              "C 7.2239 8 7 7.7761 7 7.5 C 7 7.2239 7.2239 7 7.5 7 C 7.7761 7 8 7.2239 8 7.5 "
              "C 8 7.7761 7.7761 8 7.5 8 Z M 1.5 3 C 1.2239 3 1 2.7761 1 2.5 C 1 2.2239 1.2239 2 1.5 2 "
              "C 1.7761 2 2 2.2239 2 2.5 C 2 2.7761 1.7761 3 1.5 3 Z M 1.5 13 C 1.2239 13 1 12.7761 1 12.5 "
              "C 1 12.2239 1.2239 12 1.5 12 C 1.7761 12 2 12.2239 2 12.5 C 2 12.7761 1.7761 13 1.5 13 Z",
              gradient("#FDD64D", "#FCD036", spanY(2, 13, 4.5)), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Ph", Rows);
    return image;
}

} // namespace tanvex::common::flags
