#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/Flow.h"

#include <atomic>
#include <memory>

namespace tanvex::common::remote_config {

// A JSON-valued settings property that decodes each distinct stored text once: reads compare the
// stored text with the one decoded last and hand out the cached value while it is unchanged. A
// text that cannot be decoded reads as the key's default (and is remembered as such).
template <class V, class S>
class DecodeCachingSettingsProperty final : public settings::ReadWriteSettingsProperty<V> {
public:
    struct Cached {
        QString raw;
        V decoded;
    };

    DecodeCachingSettingsProperty(const settings::SettingsStore& store, const settings::SettingsKey<V, S>& key)
        : m_state(std::make_shared<State>(key, store.property(key),
                                          store.property(settings::settingsKey<QString>(key.key(), QString()))))
    {
    }

    [[nodiscard]] static settings::ReadWriteSettingsPropertyPtr<V> create(const settings::SettingsStore& store,
                                                                          const settings::SettingsKey<V, S>& key)
    {
        return std::make_shared<const DecodeCachingSettingsProperty>(store, key);
    }

    [[nodiscard]] coroutines::Flow<V> flow() const override
    {
        return coroutines::map(m_state->raw->flow(), [state = m_state](QString text) { return state->decode(text); });
    }
    [[nodiscard]] coroutines::Task<V> get() const override { return getFrom(m_state); }
    [[nodiscard]] coroutines::Task<void> set(V value) const override { return m_state->typed->set(std::move(value)); }

    // The last decoding, for tests.
    [[nodiscard]] std::shared_ptr<const Cached> cached() const { return m_state->cached.load(); }

private:
    struct State {
        State(settings::SettingsKey<V, S> k, settings::ReadWriteSettingsPropertyPtr<V> t,
              settings::ReadWriteSettingsPropertyPtr<QString> r)
            : key(std::move(k)), typed(std::move(t)), raw(std::move(r))
        {
        }
        settings::SettingsKey<V, S> key;
        settings::ReadWriteSettingsPropertyPtr<V> typed;
        settings::ReadWriteSettingsPropertyPtr<QString> raw;
        std::atomic<std::shared_ptr<const Cached>> cached;

        V decode(const QString& text)
        {
            const std::shared_ptr<const Cached> last = cached.load();
            if (last && last->raw == text) {
                return last->decoded;
            }
            V value = settings::detail::decodeOrDefault(key, std::optional<QString>(text));
            cached.store(std::make_shared<const Cached>(Cached{text, value}));
            return value;
        }
    };

    static coroutines::Task<V> getFrom(std::shared_ptr<State> state)
    {
        const QString text = co_await state->raw->get();
        co_return state->decode(text);
    }

    std::shared_ptr<State> m_state;
};

template <class V, class S>
[[nodiscard]] settings::ReadWriteSettingsPropertyPtr<V> decodeCachingProperty(const settings::SettingsStore& store,
                                                                              const settings::SettingsKey<V, S>& key)
{
    return DecodeCachingSettingsProperty<V, S>::create(store, key);
}

} // namespace tanvex::common::remote_config
