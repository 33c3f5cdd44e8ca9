// Anguilla: a blue field with the Union Jack in the canton and a white shield with three orange discs.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

// Builds the image from a table of rows on the first call and returns that same object each time.
// The rows are painted in order: blue field, shared canton, black shield, the white shield that
// hides it, and then the pale strip and the discs on top.
const FlagImage& flagVectorAi()
{
    using namespace rows;
    // The three discs are closed subpaths of one layer, so they share one gradient from y 6 to 8:
    // the upper disc (y 6 to 7) takes its first half, the lower two (y 7 to 8) its second. They
    // don't overlap; under EvenOdd an overlap of two would be left unfilled.
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0 h21 v15 h-21 Z", gradient("#0A17A7", "#030E88", spanY(0, 15, 10.5)), EvenOdd),
        shared(unionJackCanton),
        // Covered by the same shield in white.
        layer("M13 7.5 L13 5 L14 5.5 L15 5 L16 5.5 L17 5 L17 7.5 C17 9 15 10 15 10 C15 10 13 9 13 7.5 Z",
              solid("#000000"), EvenOdd),
        layer("M13 7.5 L13 5 L14 5.5 L15 5 L16 5.5 L17 5 L17 7.5 C17 9 15 10 15 10 C15 10 13 9 13 7.5 Z",
              gradient("#FFFFFF", "#F0F0F0", spanY(5, 10, 15)), EvenOdd),
        groupBegins,
        layer("M13 9 h4 v1 h-4 Z", solid("#9ACCFF"), EvenOdd),
        groupEnds,
        groupBegins,
        layer("M15 7 C14.7239 7 14.5 6.7761 14.5 6.5 C14.5 6.2239 14.7239 6 15 6 C15.2761 6 15.5 6.2239 15.5 6.5 "
              "C15.5 6.7761 15.2761 7 15 7 Z M14 8 C13.7239 8 13.5 7.7761 13.5 7.5 C13.5 7.2239 13.7239 7 14 7 "
              "C14.2761 7 14.5 7.2239 14.5 7.5 C14.5 7.7761 14.2761 8 14 8 Z M16 8 C15.7239 8 15.5 7.7761 15.5 7.5 "
              "C15.5 7.2239 15.7239 7 16 7 C16.2761 7 16.5 7.2239 16.5 7.5 C16.5 7.7761 16.2761 8 16 8 Z",
              gradient("#FFA51B", "#FF9A00", spanY(6, 8, 15)), EvenOdd),
        groupEnds,
    };
    static const FlagImage image = buildFlag(u"Ai", Rows);
    return image;
}

} // namespace tanvex::common::flags
