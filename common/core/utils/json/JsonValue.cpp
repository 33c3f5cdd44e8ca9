/*
 * Builds JSON values and gives read access to them, keeping each primitive as text plus a flag
 * that tells strings from bare literals. Numbers are turned into text on creation, so later reads
 * and comparisons work on that text and not on a numeric value. Arrays and objects sit behind
 * shared pointers to const. Accessors called on the wrong kind return a shared empty value or a
 * null pointer instead of failing.
 */
#include "common/core/utils/json/JsonValue.h"

#include <charconv>
#include <cmath>

namespace tanvex::common::json {

namespace {

// Kept generic so a float is formatted as a float: 0.1f gives "0.1", whereas widening it to double
// first would give "0.10000000149011612".
template <class F>
QString shortestText(F value)
{
    // JSON has no notation for NaN or infinity, so these throw before any text is made.
    if (!std::isfinite(value)) {
        throw JsonEncodeError(std::isnan(value) ? "NaN cannot be written as JSON"
                                                : "An infinite number cannot be written as JSON");
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Q_ASSERT(ec == std::errc());
    // std::to_chars writes no terminating zero, hence the explicit length.
    return QString::fromLatin1(buffer, end - buffer);
}

// Static storage lets content() return a reference that outlives the call.
const QString& nullText()
{
    static const QString text = QStringLiteral("null");
    return text;
}

const QString& emptyText()
{
    static const QString text;
    return text;
}

} // namespace

JsonValue JsonValue::string(QString text)
{
    return JsonValue(Data(Primitive{std::move(text), true}));
}

// The text is stored unchecked, so the caller must pass a valid JSON literal.
JsonValue JsonValue::literal(QString text)
{
    return JsonValue(Data(Primitive{std::move(text), false}));
}

JsonValue JsonValue::fromBool(bool value)
{
    static const QString trueText = QStringLiteral("true");
    static const QString falseText = QStringLiteral("false");
    return literal(value ? trueText : falseText);
}

// Going straight to decimal text keeps all 64 bits; 9007199254740993 would lose its last digit as
// a double.
JsonValue JsonValue::fromInt(qint64 value)
{
    return literal(QString::number(value));
}

JsonValue JsonValue::fromUInt(quint64 value)
{
    return literal(QString::number(value));
}

JsonValue JsonValue::fromDouble(double value)
{
    return literal(shortestText(value));
}

JsonValue JsonValue::fromFloat(float value)
{
    return literal(shortestText(value));
}

JsonValue JsonValue::fromArray(JsonArray array)
{
    return JsonValue(Data(std::make_shared<const JsonArray>(std::move(array))));
}

JsonValue JsonValue::fromObject(JsonObject object)
{
    return JsonValue(Data(std::make_shared<const JsonObject>(std::move(object))));
}

bool JsonValue::isString() const
{
    const auto* p = std::get_if<Primitive>(&m_data);
    return p && p->isString;
}

const QString& JsonValue::content() const
{
    if (const auto* p = std::get_if<Primitive>(&m_data)) {
        return p->content;
    }
    // Arrays and objects give empty text, which looks the same as an empty string, so check the
    // kind where that matters.
    return isNull() ? nullText() : emptyText();
}

const JsonArray& JsonValue::array() const
{
    if (const auto* a = std::get_if<std::shared_ptr<const JsonArray>>(&m_data)) {
        return **a;
    }
    static const JsonArray empty;
    return empty;
}

const JsonObject& JsonValue::object() const
{
    if (const auto* o = std::get_if<std::shared_ptr<const JsonObject>>(&m_data)) {
        return **o;
    }
    static const JsonObject empty;
    return empty;
}

// The pointer refers into the shared object and is valid only while some value still holds that
// object.
const JsonValue* JsonValue::find(QStringView key) const
{
    const auto* o = std::get_if<std::shared_ptr<const JsonObject>>(&m_data);
    return o ? (*o)->find(key) : nullptr;
}

bool operator==(const JsonValue& a, const JsonValue& b)
{
    // Equal kinds are required before the std::get calls below, which throw on a mismatch.
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case JsonValue::Kind::Null: return true;
    case JsonValue::Kind::Primitive: {
        const auto& pa = std::get<JsonValue::Primitive>(a.m_data);
        const auto& pb = std::get<JsonValue::Primitive>(b.m_data);
        // Primitives match by text: the string "1" differs from the number 1, and literals 1.0 and
        // 1 differ, yet fromDouble(1.0) equals fromInt(1) because both store "1".
        return pa.isString == pb.isString && pa.content == pb.content;
    }
    case JsonValue::Kind::Array: return a.array() == b.array();
    case JsonValue::Kind::Object: return a.object() == b.object();
    }
    return false;
}

} // namespace tanvex::common::json
