/*
 * Completes a partly typed e-mail address with well-known domains and decides how the completion
 * is laid out beside the typed text. Candidates are built from a fixed list, filtered by what
 * follows the `@`, and checked against an address pattern. Each item keeps the domain, the input
 * and the part still to be typed; the QML entry point wraps the items as variants in the same
 * order.
 */
#include "app/widgets/pop_over/EmailSuggestions.h"

#include <QRegularExpression>
#include <QTextLayout>

namespace tanvex::app {

namespace {

// Unsigned arithmetic lets long texts wrap around without undefined behaviour. "ab" gives 31 * 97
// + 98 = 3105, and an empty text gives 0.
std::int32_t textHash(const QString& text)
{
    std::uint32_t h = 0;
    for (const QChar c : text) {
        h = 31 * h + c.unicode();
    }
    return static_cast<std::int32_t>(h);
}

} // namespace

std::int32_t hashCode(const DomainSuggestionItem& item)
{
    // 961 is 31 squared, so the three field hashes combine in the order domain, input, suggestion;
    // swapping fields changes the result.
    const auto h = 961u * static_cast<std::uint32_t>(textHash(item.domain)) +
                   31u * static_cast<std::uint32_t>(textHash(item.input)) +
                   static_cast<std::uint32_t>(textHash(item.suggestion));
    return static_cast<std::int32_t>(h);
}

QString toString(const DomainSuggestionItem& item)
{
    return QStringLiteral("DomainSuggestionItem(domain=") + item.domain + QStringLiteral(", input=") + item.input +
           QStringLiteral(", suggestion=") + item.suggestion + QLatin1Char(')');
}

const QStringList& suggestedEmailDomains()
{
    static const QStringList domains{
        QStringLiteral("qq.com"),      QStringLiteral("gmail.com"),   QStringLiteral("163.com"),
        QStringLiteral("126.com"),     QStringLiteral("outlook.com"), QStringLiteral("yahoo.com"),
        QStringLiteral("hotmail.com"), QStringLiteral("sina.com"),    QStringLiteral("foxmail.com"),
        QStringLiteral("aliyun.com"),
    };
    return domains;
}

bool isSuggestableEmail(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^[A-Za-z0-9][A-Za-z0-9_%+-]*(?:\.[A-Za-z0-9_%+-]+)*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$)"));
    // The whole text: `$` alone would also accept a final line break.
    const auto match = pattern.match(address);
    return match.hasMatch() && match.capturedLength() == address.size();
}

std::vector<DomainSuggestionItem> generateEmailSuggestions(const QString& input)
{
    std::vector<DomainSuggestionItem> items;
    if (input.isEmpty()) {
        return items;
    }
    const qsizetype at = input.indexOf(QLatin1Char('@'));
    const QString local = at < 0 ? input : input.left(at);
    const bool hasDomainPart = at >= 0;
    const QString domainPart = hasDomainPart ? input.mid(at + 1) : QString();
    for (const QString& domain : suggestedEmailDomains()) {
        const QString candidate = local + QLatin1Char('@') + domain;
        if (input.contains(QLatin1Char('@') + domain)) {
            continue;
        }
        // The prefix test is case-sensitive. After a bare `@` the prefix is empty and fits each
        // domain.
        if (hasDomainPart && !domain.startsWith(domainPart)) {
            continue;
        }
        if (!isSuggestableEmail(candidate)) {
            continue;
        }
        const qsizetype where = candidate.indexOf(input);
        const QString suggestion = where < 0 ? candidate : candidate.mid(where + input.size());
        items.push_back(DomainSuggestionItem{domain, input, suggestion});
    }
    return items;
}

bool joinsSuggestion(const QString& input, const QFont& inputFont, const QString& suggestion,
                     const QFont& suggestionFont, double width)
{
    // The typed text keeps its width; the suggestion wraps in what is left beside it.
    QTextLayout first(input, inputFont);
    first.beginLayout();
    QTextLine inputLine = first.createLine();
    double inputWidth = 0;
    if (inputLine.isValid()) {
        inputLine.setLineWidth(width);
        inputWidth = inputLine.naturalTextWidth();
    }
    first.endLayout();

    QTextLayout layout(suggestion, suggestionFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // An input wider than `width` leaves no room rather than a negative one; with 100 in total and
    // 80 typed, 20 remain.
    const double room = std::max(0.0, width - inputWidth);
    int lines = 0;
    double secondWidth = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        if (++lines == 2) {
            secondWidth = line.naturalTextWidth();
        }
    }
    layout.endLayout();
    // A suggestion that fits on one line gives false, and so does one whose second line is at most
    // 10 wide.
    return lines >= 2 && secondWidth > 10;
}

QVariantList EmailSuggestionsQml::generate(const QString& input)
{
    QVariantList out;
    for (const auto& item : generateEmailSuggestions(input)) {
        out.append(QVariant::fromValue(item));
    }
    return out;
}

} // namespace tanvex::app
