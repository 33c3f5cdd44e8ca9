// Shetland Islands: a blue field with a white cross set towards the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGbZet()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#187AE5", "#0F68C9"), EvenOdd),
        layer("M0 9 L6 9 L6 15 L9 15 L9 9 L21 9 L21 6 L9 6 L9 0 L6 0 L6 6 L0 6 Z", gradient("#FFFFFF", "#F0F0F0"),
              EvenOdd),
    };
    static const FlagImage image = buildFlag(u"GbZet", Rows);
    return image;
}

} // namespace tanvex::common::flags
