#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tanvex::app {

// A style over a range of a styled text (UTF-16 offsets). Unset attributes keep the text's own.
struct StyleSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    std::optional<int> weight; // CSS font weight (400, 600, ...)
    std::optional<QColor> color;
    std::optional<double> pixelSize;
    bool underline = false;
    bool operator==(const StyleSpan&) const = default;
};

// A text with optional style ranges.
struct StyledText {
    QString text;
    std::vector<StyleSpan> spans;

    bool operator==(const StyledText&) const = default;

    // Appends plain text, or text under one style.
    StyledText& append(const QString& plain);
    StyledText& append(const QString& styled, StyleSpan style);

    // Rich text for a Text element (textFormat: Text.RichText): every character of `text` is
    // HTML-escaped, spans become <span style=...>; spans that overlap or run past the end are
    // clipped to the text and to each other (the earlier span wins).
    [[nodiscard]] QString toHtml() const;
};

// `text` with the first occurrence of each accent, in turn, set in `weight`; the first accent
// that does not occur (or is empty) ends the emphasis, so the accents after it stay plain too.
[[nodiscard]] StyledText emphasisedInOrder(const QString& text, const QStringList& accents, int weight = 600);

} // namespace tanvex::app
