// Guernsey: a white field with a red cross and a gold cross with flared ends on it.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorGg()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M9 6 L0 6 L0 9 L9 9 L9 15 L12 15 L12 9 L21 9 L21 6 L12 6 L12 0 L9 0 Z", gradient("#F33349", "#E51D34"),
              EvenOdd),
        layer("M10 8 L10 12 L9.5 13 L11.5 13 L11 12 L11 8 L15 8 L16 8.5 L16 6.5 L15 7 L11 7 L11 3 L11.5 2 L9.5 2 L10 "
              "3 L10 7 L6 7 L5 6.5 L5 8.5 L6 8 Z",
              gradient("#FCE24C", "#F9DC38"), EvenOdd),
    };
    static const FlagImage image = buildFlag(u"Gg", Rows);
    return image;
}

} // namespace tanvex::common::flags
