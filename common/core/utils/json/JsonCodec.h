#pragma once

#include "common/core/utils/json/JsonValue.h"
#include "common/core/utils/json/OrderedMap.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <concepts>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tanvex::common::json {

// A value that does not fit the type it is read into. Carries the JSON path of the value
// ("$.list[3].city"): each container that passes the error on puts its member or index in front.
// Codecs throw it; fromJson and fromJsonValue turn it into an Error.
class JsonDecodeError : public std::exception {
public:
    explicit JsonDecodeError(QString message);

    [[nodiscard]] const QString& message() const { return m_message; }
    // "$" followed by the members and indices that lead to the value.
    [[nodiscard]] QString path() const { return u'$' + m_path; }
    // The message with its path: "Unexpected null at path $.list[3].city".
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override;

    void prependKey(QStringView key);
    void prependIndex(qsizetype index);

private:
    QString m_message;
    QString m_path;
    mutable QByteArray m_what;
};

// How values of T are written and read:
//   static JsonValue encode(const T&);  // throws only JsonEncodeError
//   static T decode(const JsonValue&);  // throws JsonDecodeError
// Built in: bool, every integer type, float, double, QString, std::string, std::optional, QList
// (so QStringList), std::vector, OrderedMap and std::map with QString keys, JsonValue and
// JsonObject. Records, enumerations and closed families get theirs from the macros of
// JsonRecord.h. Any other type gets a specialisation of this template.
namespace detail {
template <class T>
inline constexpr bool kNoCodec = false;
} // namespace detail

template <class T>
struct JsonCodec {
    static_assert(detail::kNoCodec<T>, "No JSON codec for this type: declare it with TANVEX_JSON_RECORD, "
                                       "TANVEX_JSON_ENUM or TANVEX_JSON_FAMILY, or specialise JsonCodec");
};

namespace detail {

[[noreturn]] void failDecode(QString message);
// "null", "a string", "a literal", "an array", "an object".
[[nodiscard]] QString describe(const JsonValue& value);
// The text of a primitive; anything else fails ("Unexpected null" for null).
[[nodiscard]] const QString& primitiveContent(const JsonValue& value);
[[nodiscard]] const JsonArray& requireArray(const JsonValue& value);
// `typeName`, when given, names the record or family in the message.
[[nodiscard]] const JsonObject& requireObject(const JsonValue& value, std::string_view typeName = {});
[[nodiscard]] bool decodeBool(const JsonValue& value);
[[nodiscard]] qint64 decodeSigned(const JsonValue& value, qint64 min, qint64 max, const char* typeName);
[[nodiscard]] quint64 decodeUnsigned(const JsonValue& value, quint64 max, const char* typeName);
[[nodiscard]] float decodeFloat(const JsonValue& value);
[[nodiscard]] double decodeDouble(const JsonValue& value);

template <class T>
inline constexpr bool isOptional = false;
template <class U>
inline constexpr bool isOptional<std::optional<U>> = true;

template <class Container>
JsonValue encodeSequence(const Container& values)
{
    using U = typename Container::value_type;
    JsonArray array;
    array.reserve(qsizetype(values.size()));
    for (const U& v : values) {
        array.append(JsonCodec<U>::encode(v));
    }
    return JsonValue::fromArray(std::move(array));
}

template <class Container>
Container decodeSequence(const JsonValue& value)
{
    using U = typename Container::value_type;
    const JsonArray& array = requireArray(value);
    Container out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        try {
            out.push_back(JsonCodec<U>::decode(array.at(i)));
        } catch (JsonDecodeError& e) {
            e.prependIndex(i);
            throw;
        }
    }
    return out;
}

template <class Map>
JsonValue encodeMap(const Map& values)
{
    JsonObject object;
    object.reserve(qsizetype(values.size()));
    for (const auto& [key, v] : values) {
        object.insert(key, JsonCodec<std::remove_cvref_t<decltype(v)>>::encode(v));
    }
    return JsonValue::fromObject(std::move(object));
}

// Calls insert(key, value) for each member of an object, the value decoded as V.
template <class V, class Insert>
void decodeMembers(const JsonValue& value, Insert insert)
{
    for (const auto& [key, member] : requireObject(value)) {
        try {
            insert(key, JsonCodec<V>::decode(member));
        } catch (JsonDecodeError& e) {
            e.prependKey(key);
            throw;
        }
    }
}

} // namespace detail

template <>
struct JsonCodec<bool> {
    static JsonValue encode(bool v) { return JsonValue::fromBool(v); }
    static bool decode(const JsonValue& v) { return detail::decodeBool(v); }
};

template <std::integral I>
    requires(!std::same_as<I, bool>)
struct JsonCodec<I> {
    static JsonValue encode(I v)
    {
        if constexpr (std::is_signed_v<I>) {
            return JsonValue::fromInt(v);
        } else {
            return JsonValue::fromUInt(v);
        }
    }
    static I decode(const JsonValue& v)
    {
        if constexpr (std::is_signed_v<I>) {
            return I(detail::decodeSigned(v, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), typeName()));
        } else {
            return I(detail::decodeUnsigned(v, std::numeric_limits<I>::max(), typeName()));
        }
    }
    static const char* typeName()
    {
        constexpr int bits = int(sizeof(I)) * 8;
        if constexpr (std::is_signed_v<I>) {
            return bits == 8 ? "int8" : bits == 16 ? "int16" : bits == 32 ? "int32" : "int64";
        } else {
            return bits == 8 ? "uint8" : bits == 16 ? "uint16" : bits == 32 ? "uint32" : "uint64";
        }
    }
};

template <>
struct JsonCodec<float> {
    static JsonValue encode(float v) { return JsonValue::fromFloat(v); }
    static float decode(const JsonValue& v) { return detail::decodeFloat(v); }
};

template <>
struct JsonCodec<double> {
    static JsonValue encode(double v) { return JsonValue::fromDouble(v); }
    static double decode(const JsonValue& v) { return detail::decodeDouble(v); }
};

// Any primitive reads as its text: "guid": 123 gives "123".
template <>
struct JsonCodec<QString> {
    static JsonValue encode(const QString& v) { return JsonValue::string(v); }
    static QString decode(const JsonValue& v) { return detail::primitiveContent(v); }
};

template <>
struct JsonCodec<std::string> {
    static JsonValue encode(const std::string& v) { return JsonValue::string(QString::fromStdString(v)); }
    static std::string decode(const JsonValue& v) { return detail::primitiveContent(v).toStdString(); }
};

template <>
struct JsonCodec<JsonValue> {
    static JsonValue encode(const JsonValue& v) { return v; }
    static JsonValue decode(const JsonValue& v) { return v; }
};

template <>
struct JsonCodec<JsonObject> {
    static JsonValue encode(const JsonObject& v) { return JsonValue::fromObject(v); }
    static JsonObject decode(const JsonValue& v) { return detail::requireObject(v); }
};

// Empty is written as null; null reads as empty. (A record field that is empty is left out.)
template <class U>
struct JsonCodec<std::optional<U>> {
    static JsonValue encode(const std::optional<U>& v) { return v ? JsonCodec<U>::encode(*v) : JsonValue::null(); }
    static std::optional<U> decode(const JsonValue& v)
    {
        if (v.isNull()) {
            return std::nullopt;
        }
        return JsonCodec<U>::decode(v);
    }
};

template <class U>
struct JsonCodec<QList<U>> {
    static JsonValue encode(const QList<U>& v) { return detail::encodeSequence(v); }
    static QList<U> decode(const JsonValue& v) { return detail::decodeSequence<QList<U>>(v); }
};

template <class U>
struct JsonCodec<std::vector<U>> {
    static JsonValue encode(const std::vector<U>& v) { return detail::encodeSequence(v); }
    static std::vector<U> decode(const JsonValue& v) { return detail::decodeSequence<std::vector<U>>(v); }
};

template <class V>
struct JsonCodec<OrderedMap<V>> {
    static JsonValue encode(const OrderedMap<V>& v) { return detail::encodeMap(v); }
    static OrderedMap<V> decode(const JsonValue& v)
    {
        OrderedMap<V> out;
        out.reserve(v.object().size());
        detail::decodeMembers<V>(v, [&](const QString& key, V&& value) { out.insert(key, std::move(value)); });
        return out;
    }
};

template <class V>
struct JsonCodec<std::map<QString, V>> {
    static JsonValue encode(const std::map<QString, V>& v) { return detail::encodeMap(v); }
    static std::map<QString, V> decode(const JsonValue& v)
    {
        std::map<QString, V> out;
        detail::decodeMembers<V>(v,
                                 [&](const QString& key, V&& value) { out.insert_or_assign(key, std::move(value)); });
        return out;
    }
};

} // namespace tanvex::common::json
