/*
 * Joins the instruction texts into one styled body and colours the invite code inside step 2.
 */
#include "app/ui/share/instructions/ShareInstructionsBody.h"

namespace tanvex::app::ui::share {

StyledText shareInstructionsBody(const QString& intro, const QString& step1, const QString& step2, const QString& step3,
                                 const QString& code, const QColor& accent)
{
    StyledText body;
    body.append(intro + QStringLiteral("\n\n"));
    body.append(step1 + QStringLiteral("\n\n"));
    // Spans count from the start of the whole body. With intro "Hi" and step 1 "A", step 2 starts
    // at 4 + 3 = 7; a code at 4 within it gets a span from 11.
    const qsizetype start = body.text.size();
    body.append(step2);
    if (!code.isEmpty()) {
        if (const qsizetype at = step2.lastIndexOf(code); at >= 0) {
            StyleSpan span;
            span.start = start + at;
            span.length = code.size();
            span.color = accent;
            body.spans.push_back(span);
        }
    }
    body.append(QStringLiteral("\n\n") + step3);
    return body;
}

} // namespace tanvex::app::ui::share
