// Turks and Caicos Islands: a dark-blue field with the Union Jack in the canton and a yellow shield edged in
// white in the fly.
#include "common/flags/FlagData.h"
#include "common/flags/FlagVectors.h"

namespace tanvex::common::flags {

const FlagImage& flagVectorTc()
{
    using namespace rows;
    static constexpr Row Rows[] = {
        baseLayer,
        layer("M0 0h21v15h-21Z", gradient("#FF07319C", "#FF00247E"), EvenOdd),
        layer("M13 7.5L13 4.9993C13 4.4474 13.4437 4 13.9998 4L17.0002 4C17.5524 4 18 4.441 18 4.9993L18 7.5"
              "C18 10 15.5 11 15.5 11C15.5 11 13 10 13 7.5Z",
              gradient("#FFFFFFFF", "#FFF0F0F0"), NonZero),
        layer("M13.5 7.5 L13.5 5.05 C13.5 4.8 13.6 4.6 13.75 4.55 C13.85 4.5 13.95 4.5 14.05 4.5 L16.95 4.5 "
              "C17.05 4.5 17.15 4.5 17.25 4.55 C17.4 4.6 17.5 4.8 17.5 5.05 L17.5 7.5 C17.5 8.55 16.95 9.35 16.4 9.85 "
              "C15.95 10.25 15.5 10.448 15.5 10.448 C15.5 10.448 15.05 10.25 14.6 9.85 C14.05 9.35 13.5 8.55 13.5 7.5 "
              "Z",
              gradient("#FFFFD033", "#FFFEC403", spanY(4.5, 10.448, 15.5)), NonZero),
        layer("M15.5 6a1 1 0 1 0 2 0a1 1 0 1 0 -2 0Z", solid("#FFBA5B1F"), EvenOdd),
        layer("M13.3722 6.3722a1 1 64.3299 1 0 1.8794 -0.684a1 1 64.3299 1 0 -1.8794 0.684Z", solid("#FFFF9F3E"),
              EvenOdd),
        layer("M13.805 5.6242a1 1 124.0993 1 0 1.8126 0.8452a1 1 124.0993 1 0 -1.8126 -0.8452Z", solid("#FFFF937F"),
              EvenOdd),
        layer("M15 8l0.5 -1l0.5 1l0 1l-1 0Z", solid("#FF01A827"), EvenOdd),
        shared(unionJackCanton),
    };
    static const FlagImage image = buildFlag(u"Tc", Rows);
    return image;
}

} // namespace tanvex::common::flags
