/*
 * Holds the non-template half of decoding: each helper takes an already parsed value, checks its
 * kind, and either returns its content or throws through failDecode. Numbers and Booleans are read
 * from the primitive's text, so a quoted "12" and a bare 12 decode alike. An error starts without
 * a path; the containers it passes on its way out each put their own step in front, so the path is
 * whole only after the outermost one.
 */
#include "common/core/utils/json/JsonCodec.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace tanvex::common::json {

JsonDecodeError::JsonDecodeError(QString message) : m_message(std::move(message))
{
}

QString JsonDecodeError::text() const
{
    return m_message + QLatin1StringView(" at path ") + path();
}

const char* JsonDecodeError::what() const noexcept
{
    // Kept in a member because the returned pointer has to outlive this call. It is built anew
    // each time, so steps added to the path since the last call show up.
    m_what = text().toUtf8();
    return m_what.constData();
}

void JsonDecodeError::prependKey(QStringView key)
{
    // The key goes in before its dot, as both are put at the front: "[3].city" becomes
    // "list[3].city", then ".list[3].city".
    m_path.prepend(key);
    m_path.prepend(u'.');
}

void JsonDecodeError::prependIndex(qsizetype index)
{
    m_path.prepend(QStringLiteral("[%1]").arg(index));
}

namespace detail {

namespace {

// The value's text for a message, shortened when long.
QString quoted(const QString& text)
{
    constexpr qsizetype kMax = 64;
    return u'\'' + (text.size() > kMax ? text.left(kMax) + QLatin1StringView("...") : text) + u'\'';
}

[[noreturn]] void failNumber(const QString& text, const char* typeName)
{
    failDecode(QStringLiteral("Cannot read %1 as %2").arg(quoted(text), QLatin1StringView(typeName)));
}

// Parses the whole of `text` with std::from_chars; nothing when it is not all ASCII, when it holds
// anything after the number or when the number is out of range.
template <class N>
std::optional<N> parseNumber(QStringView text)
{
    QVarLengthArray<char, 64> ascii(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Checked before narrowing to char: U+0131 would otherwise be cut to 0x31 and read as the
        // digit 1.
        if (c > 0x7F) {
            return std::nullopt;
        }
        ascii[i] = char(c);
    }
    N value{};
    const char* end = ascii.data() + ascii.size();
    const auto [stop, ec] = std::from_chars(ascii.data(), end, value);
    // from_chars stops quietly at the first character it can't use, so "12abc" would pass as 12,
    // and "1.5" as the integer 1, without the check on `stop`. Empty text is an error of its own.
    if (ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

template <class F>
F decodeFloating(const JsonValue& value, const char* typeName)
{
    const QString& text = primitiveContent(value);
    const std::optional<F> number = parseNumber<F>(text);
    // from_chars also accepts "inf" and "nan", which JSON numbers can't express.
    if (!number || !std::isfinite(*number)) {
        failNumber(text, typeName);
    }
    return *number;
}

} // namespace

void failDecode(QString message)
{
    throw JsonDecodeError(std::move(message));
}

QString describe(const JsonValue& value)
{
    switch (value.kind()) {
    case JsonValue::Kind::Null: return QStringLiteral("null");
    case JsonValue::Kind::Primitive: return value.isString() ? QStringLiteral("a string") : QStringLiteral("a literal");
    case JsonValue::Kind::Array: return QStringLiteral("an array");
    case JsonValue::Kind::Object: return QStringLiteral("an object");
    }
    return {};
}

const QString& primitiveContent(const JsonValue& value)
{
    if (value.isPrimitive()) {
        return value.content();
    }
    if (value.isNull()) {
        failDecode(QStringLiteral("Unexpected null"));
    }
    failDecode(QStringLiteral("Expected a JSON primitive but found %1").arg(describe(value)));
}

const JsonArray& requireArray(const JsonValue& value)
{
    if (value.isArray()) {
        return value.array();
    }
    if (value.isNull()) {
        failDecode(QStringLiteral("Unexpected null"));
    }
    failDecode(QStringLiteral("Expected a JSON array but found %1").arg(describe(value)));
}

const JsonObject& requireObject(const JsonValue& value, std::string_view typeName)
{
    if (value.isObject()) {
        return value.object();
    }
    if (value.isNull()) {
        failDecode(QStringLiteral("Unexpected null"));
    }
    const QString subject =
        typeName.empty()
            ? QString()
            : QStringLiteral(" for type '%1'").arg(QLatin1StringView(typeName.data(), qsizetype(typeName.size())));
    failDecode(QStringLiteral("Expected a JSON object%1 but found %2").arg(subject, describe(value)));
}

bool decodeBool(const JsonValue& value)
{
    const QString& text = primitiveContent(value);
    // The match is exact: "True" and "1" fail.
    if (text == u"true") {
        return true;
    }
    if (text == u"false") {
        return false;
    }
    failDecode(QStringLiteral("Cannot read %1 as a Boolean").arg(quoted(text)));
}

qint64 decodeSigned(const JsonValue& value, qint64 min, qint64 max, const char* typeName)
{
    const QString& text = primitiveContent(value);
    const std::optional<qint64> number = parseNumber<qint64>(text);
    // Parsed at 64 bits and then held against the range of the target type, so 200 read as int8
    // fails against 127 and the caller's narrowing cast can't wrap.
    if (!number || *number < min || *number > max) {
        failNumber(text, typeName);
    }
    return *number;
}

quint64 decodeUnsigned(const JsonValue& value, quint64 max, const char* typeName)
{
    const QString& text = primitiveContent(value);
    // For an unsigned type from_chars takes no minus sign, so "-1" fails here instead of becoming
    // a huge number.
    const std::optional<quint64> number = parseNumber<quint64>(text);
    if (!number || *number > max) {
        failNumber(text, typeName);
    }
    return *number;
}

float decodeFloat(const JsonValue& value)
{
    return decodeFloating<float>(value, "float");
}

double decodeDouble(const JsonValue& value)
{
    return decodeFloating<double>(value, "double");
}

} // namespace detail

} // namespace tanvex::common::json
