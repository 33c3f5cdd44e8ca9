// Sudan: red, white and black bands with a green triangle at the hoist.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorSd()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10h21v5h-21Z", gradient("#FF262626", "#FF0D0D0D"), EvenOdd),
        layer("M0 0h21v5h-21Z", gradient("#FFEA1F44", "#FFD01739"), EvenOdd),
        layer("M0 5h21v5h-21Z", gradient("#FFFFFFFF", "#FFF0F0F0"), EvenOdd),
        layer("M0 0l10 7.5l-10 7.5Z", gradient("#FF12933B", "#FF0D722D"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Sd", Rows);
    return image;
}

} // namespace tanvex::common::flags
