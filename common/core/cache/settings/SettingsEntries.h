#pragma once

// The properties the settings store hands out: a native entry per value kind, and the JSON entry
// for every other key.

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/cache/settings/SettingsFlows.h"
#include "common/core/cache/settings/SettingsKey.h"

namespace tanvex::common::settings {

namespace detail {

template <class V>
void put(ObservableSettings& s, const QString& key, const V& value)
{
    if constexpr (std::is_same_v<V, bool>) {
        s.putBoolean(key, value);
    } else if constexpr (std::is_same_v<V, qint32>) {
        s.putInt(key, value);
    } else if constexpr (std::is_same_v<V, qint64>) {
        s.putLong(key, value);
    } else if constexpr (std::is_same_v<V, float>) {
        s.putFloat(key, value);
    } else if constexpr (std::is_same_v<V, double>) {
        s.putDouble(key, value);
    } else {
        static_assert(std::is_same_v<V, QString>);
        s.putString(key, value);
    }
}

template <class V>
inline constexpr bool isNativeKind =
    std::is_same_v<V, bool> || std::is_same_v<V, qint32> || std::is_same_v<V, qint64> || std::is_same_v<V, float> ||
    std::is_same_v<V, QString>;

// A native entry: the value stored as itself under the key; writing the default stores it.
template <class V>
ReadWriteSettingsPropertyPtr<V> nativeEntry(std::shared_ptr<ObservableSettings> settings, QString key, V defaultValue)
{
    return settingsEntry<V>(
        std::move(key), std::move(defaultValue),
        [settings](QString k) { return orNullFlow<V>(settings, std::move(k)); },
        [settings](QString k) -> coroutines::Task<std::optional<V>> { co_return settings->get<V>(k); },
        [settings](QString k, V value) -> coroutines::Task<void> {
            put<V>(*settings, k, value);
            co_return;
        });
}

// What a stored JSON text reads as: the decoded value, or the key's default (none for a
// nullable key) when the text is absent or undecodable.
template <class V, class S>
V decodeOrDefault(const SettingsKey<V, S>& key, const std::optional<QString>& text)
{
    auto fallback = [&key]() -> V {
        if constexpr (std::is_same_v<V, std::optional<S>> && !std::is_same_v<V, S>) {
            return key.defaultValue() ? *key.defaultValue() : V{};
        } else {
            return *key.defaultValue();
        }
    };
    if (!text || !key.serializer().decode) {
        return fallback();
    }
    Result<S> decoded = key.serializer().decode(*text);
    if (!decoded) {
        return fallback();
    }
    return V(std::move(*decoded));
}

} // namespace detail

[[nodiscard]] inline ReadWriteSettingsPropertyPtr<bool> booleanEntry(std::shared_ptr<ObservableSettings> s, QString key,
                                                                     bool d)
{
    return detail::nativeEntry<bool>(std::move(s), std::move(key), d);
}
[[nodiscard]] inline ReadWriteSettingsPropertyPtr<qint32> intEntry(std::shared_ptr<ObservableSettings> s, QString key,
                                                                   qint32 d)
{
    return detail::nativeEntry<qint32>(std::move(s), std::move(key), d);
}
[[nodiscard]] inline ReadWriteSettingsPropertyPtr<qint64> longEntry(std::shared_ptr<ObservableSettings> s, QString key,
                                                                    qint64 d)
{
    return detail::nativeEntry<qint64>(std::move(s), std::move(key), d);
}
[[nodiscard]] inline ReadWriteSettingsPropertyPtr<float> floatEntry(std::shared_ptr<ObservableSettings> s, QString key,
                                                                    float d)
{
    return detail::nativeEntry<float>(std::move(s), std::move(key), d);
}
[[nodiscard]] inline ReadWriteSettingsPropertyPtr<QString> stringsEntry(std::shared_ptr<ObservableSettings> s,
                                                                        QString key, QString d)
{
    return detail::nativeEntry<QString>(std::move(s), std::move(key), std::move(d));
}

namespace detail {

// Logs a JSON entry's write that stored nothing (the failure goes no further).
void logUnstoredSetting(const QString& key, const QString& why);

// Stores `value` as the key's JSON text (none removes the key); throws ErrorException when it
// cannot be encoded or stored.
template <class V, class S>
void storeJson(ObservableSettings& settings, const SettingsKey<V, S>& key, const V& value)
{
    const S* present = nullptr;
    if constexpr (std::is_same_v<V, std::optional<S>> && !std::is_same_v<V, S>) {
        present = value ? &*value : nullptr;
    } else {
        present = &value;
    }
    if (!present) {
        settings.remove(key.key());
        return;
    }
    if (!key.serializer().encode) {
        throw ErrorException(
            Error(ErrorKind::Json, QStringLiteral("The setting \"%1\" has no JSON serializer").arg(key.key())));
    }
    QString text;
    try {
        text = key.serializer().encode(*present);
    } catch (const coroutines::CancelledError&) {
        throw;
    } catch (const std::exception& e) {
        throw ErrorException(
            Error(ErrorKind::Json,
                  QStringLiteral("Cannot store the setting \"%1\": %2").arg(key.key(), QString::fromUtf8(e.what()))));
    }
    settings.putString(key.key(), text);
}

} // namespace detail

// The JSON entry: the value kept as the JSON text of the key's serializer. Reading falls back to
// the default on an absent or undecodable text. Writing none (an optional value) removes the key.
// A write that fails (no serializer, a value that cannot be encoded, a text that cannot be
// stored) stores nothing, is logged once and returns normally: these keys hold what the program
// can do without, and its flows go on. (The native entries' writes fail with ErrorException.)
template <class V, class S>
[[nodiscard]] ReadWriteSettingsPropertyPtr<V> classSettingsEntry(std::shared_ptr<ObservableSettings> settings,
                                                                 SettingsKey<V, S> key)
{
    auto shared = std::make_shared<const SettingsKey<V, S>>(std::move(key));
    return rwSettingsEntry<V>(
        [settings, shared]() {
            return coroutines::map(orNullFlow<QString>(settings, shared->key()), [shared](std::optional<QString> text) {
                return detail::decodeOrDefault(*shared, text);
            });
        },
        [settings, shared]() -> coroutines::Task<V> {
            co_return detail::decodeOrDefault(*shared, settings->getStringOrNull(shared->key()));
        },
        [settings, shared](V value) -> coroutines::Task<void> {
            try {
                detail::storeJson(*settings, *shared, value);
            } catch (const coroutines::CancelledError&) {
                throw;
            } catch (const ErrorException& e) {
                detail::logUnstoredSetting(shared->key(), e.error().message);
            } catch (const std::exception& e) {
                detail::logUnstoredSetting(shared->key(), QString::fromUtf8(e.what()));
            } catch (...) {
                detail::logUnstoredSetting(shared->key(), QStringLiteral("an unknown failure"));
            }
            co_return;
        });
}

} // namespace tanvex::common::settings
