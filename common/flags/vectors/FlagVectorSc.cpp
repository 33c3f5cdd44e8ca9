// Seychelles: five rays fanning out from the lower hoist corner, blue, yellow, red, white and green.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSc()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FF1DBE4F", "#FF159B3F"), EvenOdd),
        layer("M0 0l7 0l-7 15Z", gradient("#FF0858B4", "#FF013F87"), EvenOdd),
        layer("M14 0l7 0l0 5l-21 10Z", gradient("#FFED3535", "#FFD62828"), EvenOdd),
        layer("M21 15l0 -5l-21 5Z", gradient("#FF08964F", "#FF017B3E"), EvenOdd),
        layer("M7 0l7 0l-14 15Z", gradient("#FFFFDD67", "#FFFDD856"), EvenOdd),
        layer("M21 10l0 -5l-21 10Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sc", Rows);
    return image;
}

} // namespace tanvex::common::flags
