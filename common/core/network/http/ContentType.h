#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace tanvex::common::network {

// A parsed Content-Type header: "type/subtype; name=value; ...". Type, subtype and parameter
// names are kept in lower case; parameter values without their quotes.
struct ContentType {
    QString type;
    QString subtype;
    QList<std::pair<QString, QString>> parameters;

    // None when the text is not "type/subtype" followed by optional parameters.
    [[nodiscard]] static std::optional<ContentType> parse(QByteArrayView header);

    // Type and subtype compared without regard to case, parameters ignored; "*" in the pattern
    // matches any type or subtype ("text/*" matches "text/plain; charset=utf-8").
    [[nodiscard]] bool matches(QStringView patternType, QStringView patternSubtype) const;
    // The same with a pattern written "type/subtype".
    [[nodiscard]] bool matches(QStringView pattern) const;

    // The "charset" parameter, empty when absent.
    [[nodiscard]] QString charset() const;

    friend bool operator==(const ContentType&, const ContentType&) = default;
};

// The body decoded with the charset the content type names (UTF-8 when it names none or one
// that is not known).
[[nodiscard]] QString decodeText(const QByteArray& body, const std::optional<ContentType>& contentType);

} // namespace tanvex::common::network
