#pragma once

#include "common/flags/image/FlagImage.h"

// One accessor per flag image, named flagVector + the image's name (the code in PascalCase
// without its hyphen: "AD" → flagVectorAd, "GB-ENG" → flagVectorGbEng). Each builds its image
// on its first call, keeps it for the life of the process and returns that same object on
// every later call; none fails. Each is defined in vectors/FlagVector<Name>.cpp.
namespace tanvex::common::flags {

[[nodiscard]] const FlagImage& flagVectorCn();
[[nodiscard]] const FlagImage& flagVectorDe();
[[nodiscard]] const FlagImage& flagVectorGb();

} // namespace tanvex::common::flags
