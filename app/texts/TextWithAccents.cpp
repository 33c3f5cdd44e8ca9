/*
 * Turns a comma-separated phrase list into style ranges by collecting the match positions of one
 * phrase after another; ranges of different phrases may overlap, and toHtml clips them later.
 */
#include "app/texts/TextWithAccents.h"

#include "common/core/utils/StringUtils.h"

#include <algorithm>

namespace tanvex::app {

StyledText resTextWithAccents(const QString& text, const std::optional<QString>& accents, const StyleSpan& style)
{
    StyledText out{text, {}};
    if (!accents || std::all_of(accents->begin(), accents->end(), [](QChar c) { return c.isSpace(); })) {
        return out;
    }
    for (const QString& phrase : accents->split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        const common::Result<QList<qsizetype>> found = common::utils::allIndicesOf(text, phrase);
        if (!found) {
            continue; // the empty phrase
        }
        for (const qsizetype at : *found) {
            // The caller's start and length are overwritten; its other attributes carry over.
            StyleSpan span = style;
            span.start = at;
            span.length = phrase.size();
            out.spans.push_back(span);
        }
    }
    return out;
}

} // namespace tanvex::app
