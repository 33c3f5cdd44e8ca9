#pragma once

#include "common/flags/image/FlagImage.h"

#include <QLatin1StringView>
#include <QString>

#include <span>

namespace tanvex::common::flags {

// The flag image of a country or region code, or null. The text is upper-cased by the Unicode
// default full case mapping, the same in every locale ("ß" becomes "SS", "ı" becomes "I"), and
// must then equal one of the known codes as a whole: nothing is trimmed or normalised.
[[nodiscard]] const FlagImage* countryFlagVector(const QString& code);

// The known codes, in the order the lookup compares them (ascending): two letters, or two
// letters, a hyphen and two or three letters. Codes whose image is not drawn yet answer null.
[[nodiscard]] std::span<const QLatin1StringView> countryFlagCodes();

} // namespace tanvex::common::flags
