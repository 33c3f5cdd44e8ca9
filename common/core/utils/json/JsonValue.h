#pragma once

#include "common/core/utils/json/OrderedMap.h"

#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>
#include <variant>

namespace tanvex::common::json {

class JsonValue;
using JsonArray = QList<JsonValue>;
using JsonObject = OrderedMap<JsonValue>;

// Thrown when a value cannot be written as JSON: a NaN or infinite number, or an enumeration
// value that has no id. Nothing else in this layer throws on writing.
class JsonEncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One node of a JSON tree: null, a primitive, an array or an object. A primitive keeps its text
// exactly as it stood in the input: the number 1.50 has the content "1.50", the string "abc" the
// content abc; isString tells the two apart. Copies are cheap: arrays and objects are shared.
// Equality compares kind, isString and text; objects compare equal whatever their member order.
class JsonValue {
public:
    enum class Kind : quint8 { Null, Primitive, Array, Object };

    JsonValue() = default; // null

    [[nodiscard]] static JsonValue null() { return {}; }
    [[nodiscard]] static JsonValue string(QString text);
    // A number or Boolean given as its JSON text ("1.50", "true"); written out verbatim, so the
    // text must be a valid JSON literal.
    [[nodiscard]] static JsonValue literal(QString text);
    [[nodiscard]] static JsonValue fromBool(bool value);
    [[nodiscard]] static JsonValue fromInt(qint64 value);
    [[nodiscard]] static JsonValue fromUInt(quint64 value);
    // Shortest text that reads back to the same value (33.3f gives "33.3"). Throw JsonEncodeError
    // for NaN and infinities.
    [[nodiscard]] static JsonValue fromDouble(double value);
    [[nodiscard]] static JsonValue fromFloat(float value);
    [[nodiscard]] static JsonValue fromArray(JsonArray array);
    [[nodiscard]] static JsonValue fromObject(JsonObject object);

    [[nodiscard]] Kind kind() const { return Kind(m_data.index()); }
    [[nodiscard]] bool isNull() const { return kind() == Kind::Null; }
    [[nodiscard]] bool isPrimitive() const { return kind() == Kind::Primitive; }
    [[nodiscard]] bool isString() const;
    [[nodiscard]] bool isArray() const { return kind() == Kind::Array; }
    [[nodiscard]] bool isObject() const { return kind() == Kind::Object; }

    // A primitive's text; "null" for null (as its JSON text); empty for arrays and objects.
    [[nodiscard]] const QString& content() const;
    // The elements or members; empty when the value is of another kind.
    [[nodiscard]] const JsonArray& array() const;
    [[nodiscard]] const JsonObject& object() const;
    // The member `key` of an object; nullptr when absent or when this is not an object.
    [[nodiscard]] const JsonValue* find(QStringView key) const;

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    struct Primitive {
        QString content;
        bool isString = false;
    };
    using Data =
        std::variant<std::monostate, Primitive, std::shared_ptr<const JsonArray>, std::shared_ptr<const JsonObject>>;

    explicit JsonValue(Data data) : m_data(std::move(data)) {}

    Data m_data;
};

} // namespace tanvex::common::json
