#pragma once

#include "app/texts/StyledText.h"

#include <QString>

#include <optional>

namespace tanvex::app {

// `text` with `style` over every occurrence of every phrase of `accents`, a comma-separated list
// taken as it stands (no trimming: ", y" is the phrase " y"). The phrases are searched in list
// order, each from the start and without overlapping itself ('aa' occurs once in 'aaa'); the
// ranges follow in that order. Matching is exact and case-sensitive. Absent or blank accents
// (Unicode whitespace only) give the text without ranges; an empty phrase (two commas in a row,
// a comma at either end) cannot be searched for and is skipped.
[[nodiscard]] StyledText resTextWithAccents(const QString& text, const std::optional<QString>& accents,
                                            const StyleSpan& style);

} // namespace tanvex::app
