// Equatorial Guinea: green, white and red bands, a blue triangle at the hoist and a green emblem.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGq()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 10 h21 v5 h-21 Z", gradient("#EC3938", "#E12524"), EvenOdd),
        layer("M0 0 h21 v5 h-21 Z", gradient("#51B422", "#429919"), EvenOdd),
        layer("M0 5 h21 v5 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
        // An upward arrow; each curve rounds the corner between its neighbouring edges.
        layer("M10.0656 8.9317 C10.1615 8.8317 10.2406 8.6405 10.2414 8.5067 L10.2486 7.2433 C10.2494 7.1095 10.1357 "
              "7 9.9961 7 L9.7539 7 C9.6143 7 9.5784 6.9216 9.6742 6.8258 L10.3258 6.1742 C10.4216 6.0784 10.5784 "
              "6.0784 10.6742 6.1742 L11.3258 6.8258 C11.4216 6.9216 11.3857 7 11.2461 7 L11.0039 7 C10.8643 7 10.75 "
              "7.1095 10.75 7.2433 L10.75 8.5067 C10.75 8.6405 10.8269 8.8269 10.9209 8.9209 L10.8291 8.8291 C10.9231 "
              "8.9231 10.8865 9 10.7477 9 L10.2523 9 C10.1136 9 10.0785 8.9182 10.1744 8.8183 L10.0656 8.9317 Z",
              solid("#159940"), EvenOdd),
        layer("M0 0 L7 7.5 L0 15 Z", gradient("#258DE7", "#1276CC"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gq", Rows);
    return image;
}

} // namespace tanvex::common::flags
