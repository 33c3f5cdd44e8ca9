#pragma once

#include "common/core/result/Error.h"
#include "common/core/utils/json/Json.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <typeindex>

namespace tanvex::common::settings {

// Encodes and decodes a value of S as the JSON text the settings store keeps for it.
template <class S>
struct SettingsSerializer {
    std::function<QString(const S&)> encode; // may throw (json::JsonEncodeError)
    std::function<Result<S>(QStringView)> decode;
};

// The serializer of the system's JSON layer for S; a type without a JSON codec does not compile.
template <class S>
[[nodiscard]] SettingsSerializer<S> jsonSerializer()
{
    return {[](const S& value) { return json::toJsonString(value); },
            [](QStringView text) { return json::fromJson<S>(text); }};
}

// A typed settings key: the name the value is stored under, the default that reads give while
// nothing usable is stored, the serializer of the JSON form and the value type.
//
// V is the type of the value; S the type the serializer and `type` describe: V itself, or U for
// a nullable key (V = std::optional<U>, no default; see NullableSettingsKey).
//
// Keys are process-wide constants made on first use, in key files beside their users:
//   const SettingsKey<qint32>& MyKeys::RetryCount()
//   {
//       static const SettingsKey<qint32> key = settingsKey<qint32>(QStringLiteral("retry_count"), 3);
//       return key;
//   }
template <class V, class S = V>
class SettingsKey {
public:
    using Value = V;
    using Serialized = S;

    SettingsKey(QString key, std::optional<V> defaultValue, SettingsSerializer<S> serializer)
        : m_key(std::move(key)), m_default(std::move(defaultValue)), m_serializer(std::move(serializer))
    {
    }

    // None only for nullable keys.
    [[nodiscard]] const std::optional<V>& defaultValue() const { return m_default; }
    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] const SettingsSerializer<S>& serializer() const { return m_serializer; }
    // Set when the key is made; nothing reads it.
    [[nodiscard]] std::type_index type() const { return typeid(S); }

private:
    QString m_key;
    std::optional<V> m_default;
    SettingsSerializer<S> m_serializer;
};

// A key of an optional U without a default: absent reads as none, writing none removes it.
template <class U>
using NullableSettingsKey = SettingsKey<std::optional<U>, U>;

template <class T>
[[nodiscard]] SettingsKey<T> settingsKey(QString key, T defaultValue,
                                         SettingsSerializer<T> serializer = jsonSerializer<T>())
{
    return SettingsKey<T>(std::move(key), std::move(defaultValue), std::move(serializer));
}

template <class T>
[[nodiscard]] NullableSettingsKey<T> nullableSettingsKey(QString key,
                                                         SettingsSerializer<T> serializer = jsonSerializer<T>())
{
    return NullableSettingsKey<T>(std::move(key), std::nullopt, std::move(serializer));
}

} // namespace tanvex::common::settings
