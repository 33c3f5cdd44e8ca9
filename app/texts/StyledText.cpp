#include "app/texts/StyledText.h"

#include <algorithm>

namespace tanvex::app {

StyledText& StyledText::append(const QString& plain)
{
    text += plain;
    return *this;
}

StyledText& StyledText::append(const QString& styled, StyleSpan style)
{
    style.start = text.size();
    style.length = styled.size();
    text += styled;
    spans.push_back(style);
    return *this;
}

namespace {

QString css(const StyleSpan& s)
{
    QStringList parts;
    if (s.weight) {
        parts << QStringLiteral("font-weight:%1").arg(*s.weight);
    }
    if (s.color) {
        parts << QStringLiteral("color:%1")
                     .arg(s.color->name(s.color->alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
    }
    if (s.pixelSize) {
        parts << QStringLiteral("font-size:%1px").arg(*s.pixelSize);
    }
    if (s.underline) {
        parts << QStringLiteral("text-decoration:underline");
    }
    return parts.join(QLatin1Char(';'));
}

QString escaped(QStringView t)
{
    return t.toString().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

QString StyledText::toHtml() const
{
    std::vector<StyleSpan> ordered;
    std::vector<std::size_t> order;
    for (const StyleSpan& s : spans) {
        const qsizetype start = std::clamp<qsizetype>(s.start, 0, text.size());
        const qsizetype end = std::clamp<qsizetype>(s.start + std::max<qsizetype>(s.length, 0), start, text.size());
        if (end > start) {
            StyleSpan c = s;
            c.start = start;
            c.length = end - start;
            order.push_back(ordered.size());
            ordered.push_back(c);
        }
    }
    // by start; of two with one start the earlier span first
    std::sort(order.begin(), order.end(), [&ordered](std::size_t a, std::size_t b) {
        return std::pair(ordered[a].start, a) < std::pair(ordered[b].start, b);
    });
    QString out;
    qsizetype at = 0;
    for (std::size_t i : order) {
        const StyleSpan& s = ordered[i];
        const qsizetype start = std::max(at, s.start);
        const qsizetype end = s.start + s.length;
        if (end <= start) {
            continue;
        }
        out += escaped(QStringView(text).mid(at, start - at));
        out += QStringLiteral("<span style=\"%1\">").arg(css(s)) + escaped(QStringView(text).mid(start, end - start)) +
               QStringLiteral("</span>");
        at = end;
    }
    out += escaped(QStringView(text).mid(at));
    return out;
}

StyledText emphasisedInOrder(const QString& text, const QStringList& accents, int weight)
{
    StyledText styled{text, {}};
    for (const QString& accent : accents) {
        const qsizetype at = accent.isEmpty() ? -1 : text.indexOf(accent);
        if (at < 0) {
            break;
        }
        StyleSpan span;
        span.start = at;
        span.length = accent.size();
        span.weight = weight;
        styled.spans.push_back(span);
    }
    return styled;
}

} // namespace tanvex::app
