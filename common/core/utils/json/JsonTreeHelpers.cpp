/*
 * Reads a single member out of a parsed JSON object and separates three outcomes: failure, no
 * value, and a value. The float and string readers both go through primitiveMember, which rejects
 * containers and hands back a pointer that is null for a missing key. They then fold a missing
 * member and a JSON null into an empty optional, and the float reader passes the remaining text to
 * parseFloatText. The object reader skips that path and reports every mismatch as an empty
 * optional.
 */
#include "common/core/utils/json/JsonTreeHelpers.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>

namespace tanvex::common::json {

namespace {

// Float text as the platform's float parser reads it: surrounding blanks, an optional sign, NaN,
// Infinity or a decimal number. Out-of-range magnitudes give infinity or zero.
std::optional<float> parseFloatText(QStringView text)
{
    // Every code unit up to and including the space counts as blank, so tabs, line breaks and
    // other control characters are trimmed too.
    const auto isBlank = [](QChar c) { return c.unicode() <= 0x20; };
    while (!text.isEmpty() && isBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    // The sign is taken off by hand because std::from_chars accepts no leading plus. It is
    // multiplied back at the end, so "-0" still gives negative zero.
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    const float sign = negative ? -1.0f : 1.0f;
    if (text == u"NaN") {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (text == u"Infinity") {
        return sign * std::numeric_limits<float>::infinity();
    }
    // Must precede std::from_chars, which would itself accept "inf" and "nan" in any letter case,
    // and a second minus sign as in "+-5".
    if (text.isEmpty() || !(text.front().isDigit() || text.front() == u'.')) {
        return std::nullopt;
    }
    QVarLengthArray<char, 64> ascii(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // QChar::isDigit also accepts non-ASCII digits, so the check above does not make the
        // narrowing to char lossless; this one does.
        if (text[i].unicode() > 0x7F) {
            return std::nullopt;
        }
        ascii[i] = char(text[i].unicode());
    }
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    float value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    // The whole text has to be consumed: "2.5x" stops at the x and gives nothing.
    if (stop != end) {
        return std::nullopt;
    }
    // The float error does not tell overflow from underflow, so the text is parsed again as a
    // double and its size decides: "1e39" is above 1 and becomes infinity, "1e-50" is below 1 and
    // becomes zero.
    if (ec == std::errc::result_out_of_range) {
        double wide = 0;
        const auto [wideStop, wideEc] = std::from_chars(begin, end, wide);
        if (wideEc != std::errc() || wideStop != end) {
            return std::nullopt;
        }
        return sign * (std::fabs(wide) > 1 ? std::numeric_limits<float>::infinity() : 0.0f);
    }
    if (ec != std::errc()) {
        return std::nullopt;
    }
    return sign * value;
}

// The member `key` of `object` when it is a primitive or null; fails for arrays and objects.
Result<const JsonValue*> primitiveMember(const JsonValue& object, QStringView key)
{
    if (!object.isObject()) {
        return failure(ErrorKind::Json, QStringLiteral("Expected a JSON object to read '%1' from").arg(key));
    }
    // A missing key passes through as a successful null pointer, so callers test the Result first
    // and the pointer second.
    const JsonValue* member = object.find(key);
    if (member && (member->isArray() || member->isObject())) {
        const QString kind = member->isArray() ? QStringLiteral("an array") : QStringLiteral("an object");
        return failure(ErrorKind::Json, QStringLiteral("Member '%1' is %2, not a JSON primitive").arg(key, kind));
    }
    return member;
}

} // namespace

Result<std::optional<float>> floatOrNull(const JsonValue& object, QStringView key)
{
    const Result<const JsonValue*> member = primitiveMember(object, key);
    if (!member) {
        return std::unexpected(member.error());
    }
    // The null test has to come before content(), which returns the text "null" for a JSON null.
    if (!*member || (*member)->isNull()) {
        return std::optional<float>();
    }
    return parseFloatText((*member)->content());
}

Result<std::optional<QString>> stringOrNull(const JsonValue& object, QStringView key)
{
    const Result<const JsonValue*> member = primitiveMember(object, key);
    if (!member) {
        return std::unexpected(member.error());
    }
    if (!*member || (*member)->isNull()) {
        return std::optional<QString>();
    }
    return (*member)->content();
}

std::optional<JsonValue> jsonObjectOrNull(const JsonValue& object, QStringView key)
{
    // No isObject() check is needed on the parent, since find() returns a null pointer for any
    // other kind.
    const JsonValue* member = object.find(key);
    if (member && member->isObject()) {
        return *member;
    }
    return std::nullopt;
}

} // namespace tanvex::common::json
