#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <vector>

namespace tanvex::app {

// One row of the e-mail completion: `input` followed by `suggestion` is the whole address,
// made from the listed `domain`. In QML: `item.domain`, `item.input`, `item.suggestion`.
class DomainSuggestionItem {
    Q_GADGET
    QML_VALUE_TYPE(domainSuggestionItem)
    Q_PROPERTY(QString domain MEMBER domain CONSTANT)
    Q_PROPERTY(QString input MEMBER input CONSTANT)
    Q_PROPERTY(QString suggestion MEMBER suggestion CONSTANT)
    Q_PROPERTY(QString address READ address CONSTANT)

public:
    QString domain;
    QString input;
    QString suggestion;

    // input + suggestion.
    [[nodiscard]] QString address() const { return input + suggestion; }

    friend bool operator==(const DomainSuggestionItem&, const DomainSuggestionItem&) = default;
};

// 961 x hash(domain) + 31 x hash(input) + hash(suggestion), with the 31-multiplier text hash.
[[nodiscard]] std::int32_t hashCode(const DomainSuggestionItem& item);
// "DomainSuggestionItem(domain=..., input=..., suggestion=...)".
[[nodiscard]] QString toString(const DomainSuggestionItem& item);

// The public mail domains offered, in the order offered: mainland-China providers first among
// them, international ones in between. Lower-case, one dot, none the start of another.
[[nodiscard]] const QStringList& suggestedEmailDomains();
// Whether a whole address has the form the completion accepts (ASCII local part without a
// leading, trailing or doubled dot; at least two domain labels without edge hyphens).
[[nodiscard]] bool isSuggestableEmail(const QString& address);

// The completions of a typed e-mail text: for each listed domain not already typed after an "@"
// and starting with what follows the first "@" (case-sensitive), whose address would be valid.
// Empty for an empty text.
[[nodiscard]] std::vector<DomainSuggestionItem> generateEmailSuggestions(const QString& input);

// Whether a suggestion row shows its address as one text: when the suggestion, laid out beside
// the typed text in `width`, wraps onto a second line wider than 10 px.
[[nodiscard]] bool joinsSuggestion(const QString& input, const QFont& inputFont, const QString& suggestion,
                                   const QFont& suggestionFont, double width);

// The completion for QML, as the singleton `EmailSuggestions`.
class EmailSuggestionsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EmailSuggestions)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The items of generateEmailSuggestions (domainSuggestionItem values).
    Q_INVOKABLE static QVariantList generate(const QString& input);
    Q_INVOKABLE static bool joins(const QString& input, const QFont& inputFont, const QString& suggestion,
                                  const QFont& suggestionFont, double width)
    {
        return joinsSuggestion(input, inputFont, suggestion, suggestionFont, width);
    }
};

} // namespace tanvex::app
