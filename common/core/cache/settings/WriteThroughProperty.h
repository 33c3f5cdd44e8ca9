#pragma once

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/cache/settings/SettingsChannel.h"
#include "common/core/coroutines/CoroutineScope.h"

#include <mutex>
#include <vector>

namespace tanvex::common::settings {

// A property whose written values reach its observers straight from `set`, also when the
// source's own change notice is late or missing. The broadcast keeps no history: an observer
// that starts later gets the stored value from the source's stream. The flow merges the source's
// items and the written values in arrival order and leaves out an item equal to the one
// delivered just before, so a notice that follows a written value adds nothing.
template <class T>
class WriteThroughProperty final : public ReadWriteSettingsProperty<T> {
    using Channel = detail::SettingsChannel<T>;
    struct Broadcast {
        std::mutex mutex;
        std::vector<std::shared_ptr<const Channel>> observers;
    };

public:
    explicit WriteThroughProperty(ReadWriteSettingsPropertyPtr<T> source) : m_source(std::move(source)) {}

    coroutines::Task<T> get() const override { return m_source->get(); }

    // Writes to the source; once that has returned, offers the value to the observers without
    // waiting. A failing write offers nothing.
    coroutines::Task<void> set(T value) const override { return setImpl(m_source, m_broadcast, std::move(value)); }

    coroutines::Flow<T> flow() const override
    {
        return coroutines::Flow<T>([source = m_source, broadcast = m_broadcast](coroutines::Collector<T> down) {
            return collectMerged(source, broadcast, std::move(down));
        });
    }

private:
    // Items waiting for a busy observer; beyond that the oldest goes.
    static constexpr std::size_t kBuffer = 64;

    static coroutines::Task<void> setImpl(ReadWriteSettingsPropertyPtr<T> source, std::shared_ptr<Broadcast> broadcast,
                                          T value)
    {
        co_await source->set(value);
        std::vector<std::shared_ptr<const Channel>> observers;
        {
            std::lock_guard lock(broadcast->mutex);
            observers = broadcast->observers;
        }
        for (const auto& channel : observers) {
            channel->offer(value);
        }
    }

    static coroutines::Task<void> collectMerged(ReadWriteSettingsPropertyPtr<T> source,
                                                std::shared_ptr<Broadcast> broadcast, coroutines::Collector<T> down)
    {
        auto channel = std::make_shared<const Channel>(kBuffer);
        {
            std::lock_guard lock(broadcast->mutex);
            broadcast->observers.push_back(channel);
        }
        struct Unsubscribe {
            std::shared_ptr<Broadcast> broadcast;
            std::shared_ptr<const Channel> channel;
            ~Unsubscribe()
            {
                std::lock_guard lock(broadcast->mutex);
                std::erase(broadcast->observers, channel);
            }
        } unsubscribe{broadcast, channel};

        const coroutines::Flow<T> sourceFlow = source->flow();
        co_await coroutines::coroutineScope([&](coroutines::CoroutineScope scope) -> coroutines::Task<void> {
            scope.launch([&]() -> coroutines::Task<void> {
                co_await sourceFlow.collect([&channel](T v) { channel->offer(std::move(v)); });
            });
            std::optional<T> last;
            while (true) {
                T v = co_await channel->receive();
                if (last && *last == v) {
                    continue;
                }
                last = v;
                co_await down(std::move(v));
            }
        });
    }

    ReadWriteSettingsPropertyPtr<T> m_source;
    std::shared_ptr<Broadcast> m_broadcast = std::make_shared<Broadcast>();
};

// Wraps the property in a WriteThroughProperty with a fresh broadcast.
template <class P>
[[nodiscard]] std::shared_ptr<const WriteThroughProperty<typename P::Value>> writeThrough(std::shared_ptr<P> property)
{
    using T = typename P::Value;
    return std::make_shared<const WriteThroughProperty<T>>(ReadWriteSettingsPropertyPtr<T>(std::move(property)));
}

} // namespace tanvex::common::settings
