// Tuvalu: a light-blue field with the Union Jack in the canton and nine yellow four-pointed stars.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTv()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#FF72AFC8", "#FF5D98B0", spanY(0, 15, 10.5)), EvenOdd),
        layer("M9 13 L8.2929 13.2071 L8.5 12.5 L8.2929 11.7929 L9 12 L9.7071 11.7929 L9.5 12.5 L9.7071 13.2071 Z "
              "M12 12 L11.2929 12.2071 L11.5 11.5 L11.2929 10.7929 L12 11 L12.7071 10.7929 L12.5 11.5 "
              "L12.7071 12.2071 Z M15 12 L14.2929 12.2071 L14.5 11.5 L14.2929 10.7929 L15 11 L15.7071 10.7929 "
              "L15.5 11.5 L15.7071 12.2071 Z M17 10 L16.2929 10.2071 L16.5 9.5 L16.2929 8.7929 L17 9 L17.7071 8.7929 "
              "L17.5 9.5 L17.7071 10.2071 Z M19 8 L18.2929 8.2071 L18.5 7.5 L18.2929 6.7929 L19 7 L19.7071 6.7929 "
              "L19.5 7.5 L19.7071 8.2071 Z M13 9 L12.2929 9.2071 L12.5 8.5 L12.2929 7.7929 L13 8 L13.7071 7.7929 "
              "L13.5 8.5 L13.7071 9.2071 Z M15 5 L14.2929 5.2071 L14.5 4.5 L14.2929 3.7929 L15 4 L15.7071 3.7929 "
              "L15.5 4.5 L15.7071 5.2071 Z M17 4 L16.2929 4.2071 L16.5 3.5 L16.2929 2.7929 L17 3 L17.7071 2.7929 "
              "L17.5 3.5 L17.7071 4.2071 Z M19 3 L18.2929 3.2071 L18.5 2.5 L18.2929 1.7929 L19 2 L19.7071 1.7929 "
              "L19.5 2.5 L19.7071 3.2071 Z",
              solid("#FFFFCD2F"), EvenOdd),
        layer("M0 0 h9 v7 h-9 Z", gradient("#FF0A17A7", "#FF030E88", spanY(0, 7, 4.5)), EvenOdd),
        shared(unionJackCanton),
    };
    static const FlagImage image = buildFlag(u"Tv", Rows);
    return image;
}

} // namespace tanvex::common::flags
