#pragma once

// The hash and text form of value records (the navigation arguments and the models they carry):
// 32-bit hashes built with the multiplier 31, and text forms "Name(field=value, ...)".
//
// A record lists its compared fields once:
//
//   struct Row {
//       QString id;
//       bool selected = false;
//       TANVEX_RECORD_FIELDS(id, selected)      // fields() and fieldNames()
//   };
//   recordHash(row.fields());                  // 31 * hash(id) + hash(selected)
//   recordText(u"Row", Row::fieldNames(), row.fields());   // "Row(id=a, selected=true)"
//
// Field hashes: a text 31-multiplied over its UTF-16 units from 0; a Boolean 1231 or 1237; an
// integer its value; an absent value 0; a list 31-multiplied over its elements from 1; a map the
// sum of hash(key) ^ hash(value) over its entries; an
// enumeration entry its ordinal; a record its hashCode(); other values their own hash (hashOf or
// qHash found by argument-dependent lookup), cut to 32 bits. Text forms: texts unquoted, Booleans
// "true"/"false", absent values "null", lists "[a, b]", maps "{k=v, l=w}", enumeration entries their JSON id (their
// name), other values their toString(). ValueForm<T> (static hash and text) overrides both.

#include "common/core/utils/json/JsonRecord.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tanvex::common::text {

// The text hash: h = 31 * h + unit over the UTF-16 code units, from 0, in 32-bit arithmetic.
[[nodiscard]] constexpr std::int32_t textHash(QStringView text)
{
    std::uint32_t h = 0;
    for (const QChar c : text) {
        h = h * 31U + c.unicode();
    }
    return static_cast<std::int32_t>(h);
}

// 31 * acc + next, in 32-bit arithmetic.
[[nodiscard]] constexpr std::int32_t combineHash(std::int32_t acc, std::int32_t next)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(acc) * 31U + static_cast<std::uint32_t>(next));
}

// Specialise to give a type of another layer its hash and text form:
//   static std::int32_t hash(const T&);  static QString text(const T&);
template <class T>
struct ValueForm {};

namespace detail {

template <class T>
inline constexpr bool isOptional = false;
template <class U>
inline constexpr bool isOptional<std::optional<U>> = true;

template <class T>
inline constexpr bool isSequence = false;
template <class U>
inline constexpr bool isSequence<QList<U>> = true;
template <class U>
inline constexpr bool isSequence<std::vector<U>> = true;
template <>
inline constexpr bool isSequence<QStringList> = true;

// json::OrderedMap and the maps built on it.
template <class T>
concept KeyedMap = requires(const T& m) {
    m.begin()->key;
    m.begin()->value;
};

[[nodiscard]] inline std::int32_t cut(std::size_t h)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(h ^ (h >> 32U)));
}

} // namespace detail

template <class T>
[[nodiscard]] std::int32_t valueHash(const T& value)
{
    if constexpr (requires { ValueForm<T>::hash(value); }) {
        return ValueForm<T>::hash(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return textHash(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? 1231 : 1237;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int32_t>(std::to_underlying(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) > 4) {
            const auto v = static_cast<std::uint64_t>(value);
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(v ^ (v >> 32U)));
        } else {
            return static_cast<std::int32_t>(value);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        return detail::cut(::qHash(value));
    } else if constexpr (detail::isOptional<T>) {
        return value ? valueHash(*value) : 0;
    } else if constexpr (detail::KeyedMap<T>) {
        std::int32_t h = 0; // the sum of hash(key) ^ hash(value), whatever the order
        for (const auto& entry : value) {
            h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) +
                                          static_cast<std::uint32_t>(valueHash(entry.key) ^ valueHash(entry.value)));
        }
        return h;
    } else if constexpr (detail::isSequence<T>) {
        std::int32_t h = 1;
        for (const auto& item : value) {
            h = combineHash(h, valueHash(item));
        }
        return h;
    } else if constexpr (requires {
                             { value.hashCode() } -> std::convertible_to<std::int32_t>;
                         }) {
        return value.hashCode();
    } else if constexpr (requires {
                             { hashOf(value) } -> std::convertible_to<std::int32_t>;
                         }) {
        return hashOf(value);
    } else if constexpr (requires { qHash(value); }) {
        return detail::cut(qHash(value));
    } else {
        static_assert(sizeof(T) == 0, "no hash for this field type: specialise ValueForm");
        return 0;
    }
}

template <class T>
[[nodiscard]] QString valueText(const T& value)
{
    if constexpr (requires { ValueForm<T>::text(value); }) {
        return ValueForm<T>::text(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (json::detail::EnumType<T>) {
        return json::toId(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(value);
    } else if constexpr (detail::isOptional<T>) {
        return value ? valueText(*value) : QStringLiteral("null");
    } else if constexpr (detail::KeyedMap<T>) {
        QString out = QStringLiteral("{");
        bool first = true;
        for (const auto& entry : value) {
            if (!first) {
                out += QStringLiteral(", ");
            }
            first = false;
            out += entry.key + u'=' + valueText(entry.value);
        }
        return out + u'}';
    } else if constexpr (detail::isSequence<T>) {
        QString out = QStringLiteral("[");
        bool first = true;
        for (const auto& item : value) {
            if (!first) {
                out += QStringLiteral(", ");
            }
            first = false;
            out += valueText(item);
        }
        return out + u']';
    } else if constexpr (requires {
                             { value.toString() } -> std::convertible_to<QString>;
                         }) {
        return value.toString();
    } else if constexpr (requires {
                             { toString(value) } -> std::convertible_to<QString>;
                         }) {
        return toString(value);
    } else if constexpr (requires {
                             { describe(value) } -> std::convertible_to<QString>;
                         }) {
        return describe(value);
    } else {
        static_assert(sizeof(T) == 0, "no text form for this field type: specialise ValueForm");
        return {};
    }
}

// The hash of a record's fields: the first field's hash, then 31 * h + the next one's; 0 without
// fields.
template <class... F>
[[nodiscard]] std::int32_t recordHash(const std::tuple<F...>& fields)
{
    if constexpr (sizeof...(F) == 0) {
        return 0;
    } else {
        return std::apply(
            [](const auto& first, const auto&... rest) {
                std::int32_t h = valueHash(first);
                ((h = combineHash(h, valueHash(rest))), ...);
                return h;
            },
            fields);
    }
}

// "Name(a=1, b=x)", the fields in order.
template <class... F>
[[nodiscard]] QString recordText(QStringView name, std::span<const QString> names, const std::tuple<F...>& fields)
{
    QString out = name.toString() + u'(';
    std::size_t i = 0;
    std::apply(
        [&](const auto&... field) {
            ((out += (i == 0 ? QString() : QStringLiteral(", ")) + (i < names.size() ? names[i] : QString()) + u'=' +
                     valueText(field),
              ++i),
             ...);
        },
        fields);
    return out + u')';
}

// The names of a comma-separated list ("a, b,c" gives a, b, c).
[[nodiscard]] inline std::vector<QString> splitFieldNames(const char* list)
{
    std::vector<QString> out;
    for (const QString& part : QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts)) {
        out.push_back(part.trimmed());
    }
    return out;
}

} // namespace tanvex::common::text

// Inside a record: fields() ties the listed fields (for equality, hash and text form) and
// fieldNames() gives their names.
#define TANVEX_RECORD_FIELDS(...)                                                                        \
    [[nodiscard]] auto fields() const                                                                    \
    {                                                                                                    \
        return std::tie(__VA_ARGS__);                                                                    \
    }                                                                                                    \
    [[nodiscard]] static std::span<const QString> fieldNames()                                           \
    {                                                                                                    \
        static const std::vector<QString> names = ::tanvex::common::text::splitFieldNames(#__VA_ARGS__); \
        return names;                                                                                    \
    }
