#pragma once

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsEntries.h"
#include "common/core/cache/settings/SettingsKey.h"

#include <memory>

namespace tanvex::common::settings {

// The key-value settings store: every value is reached through a typed key, and kept under the
// key's name in the form its default's type decides: bool, qint32, qint64, float and QString
// natively, everything else (lists, maps, records, enumerations, double) and every key without
// a default as the JSON text of the key's serializer. A missing or undecodable value reads as
// the key's default. The operations never wait: they complete on the calling thread.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Removes every stored key, also keys that no SettingsKey names.
    [[nodiscard]] virtual coroutines::Task<void> clear() = 0;

    // A fresh property of the key; two properties of one key share only the stored value.
    template <class V, class S>
    [[nodiscard]] ReadWriteSettingsPropertyPtr<V> property(const SettingsKey<V, S>& key) const
    {
        const std::shared_ptr<ObservableSettings> s = settings();
        if (!key.defaultValue()) {
            return classSettingsEntry<V, S>(s, key);
        }
        if constexpr (std::is_same_v<V, S> && detail::isNativeKind<V>) {
            return detail::nativeEntry<V>(s, key.key(), *key.defaultValue());
        } else {
            return classSettingsEntry<V, S>(s, key);
        }
    }

    template <class V, class S>
    [[nodiscard]] coroutines::Flow<V> flow(const SettingsKey<V, S>& key) const
    {
        return property(key)->flow();
    }

    template <class V, class S>
    [[nodiscard]] coroutines::Task<V> get(const SettingsKey<V, S>& key) const
    {
        return getFrom(property(key));
    }

    template <class V, class S>
    [[nodiscard]] coroutines::Task<void> set(const SettingsKey<V, S>& key, std::type_identity_t<V> value) const
    {
        return setOn(property(key), std::move(value));
    }

protected:
    // The key-value layer the properties work on.
    [[nodiscard]] virtual std::shared_ptr<ObservableSettings> settings() const = 0;

private:
    // The property is kept in the frame, so the task outlives the call that made it.
    template <class V>
    static coroutines::Task<V> getFrom(ReadWriteSettingsPropertyPtr<V> property)
    {
        co_return co_await property->get();
    }
    template <class V>
    static coroutines::Task<void> setOn(ReadWriteSettingsPropertyPtr<V> property, V value)
    {
        co_await property->set(std::move(value));
    }
};

} // namespace tanvex::common::settings
