#pragma once

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsChannel.h"
#include "common/core/coroutines/Flow.h"

#include <optional>

namespace tanvex::common::settings {

namespace detail {

// Changes that wait for a busy observer; beyond that the oldest goes, never the newest.
inline constexpr std::size_t kChangeBuffer = 64;

template <class V>
coroutines::Task<void> observeKey(std::shared_ptr<ObservableSettings> settings, QString key,
                                  coroutines::Collector<std::optional<V>> down)
{
    auto channel = std::make_shared<const SettingsChannel<std::optional<V>>>(kChangeBuffer);
    // The listener hands over the current value first, then every change, in order.
    const auto listener =
        settings->addListener<V>(key, [channel](std::optional<V> value) { channel->offer(std::move(value)); }, true);
    while (true) {
        std::optional<V> value = co_await channel->receive();
        co_await down(std::move(value));
    }
}

} // namespace detail

// A cold stream of one key's value of kind V (none when absent or not of that kind): the current
// value at once, then every change. A change that stores the value already seen gives no item.
template <class V>
[[nodiscard]] coroutines::Flow<std::optional<V>> orNullFlow(std::shared_ptr<ObservableSettings> settings, QString key)
{
    return coroutines::Flow<std::optional<V>>(
        [settings = std::move(settings), key = std::move(key)](coroutines::Collector<std::optional<V>> down) {
            return detail::observeKey<V>(settings, key, std::move(down));
        });
}

[[nodiscard]] inline coroutines::Flow<std::optional<bool>> booleanOrNullFlow(std::shared_ptr<ObservableSettings> s,
                                                                             QString key)
{
    return orNullFlow<bool>(std::move(s), std::move(key));
}
[[nodiscard]] inline coroutines::Flow<std::optional<qint32>> intOrNullFlow(std::shared_ptr<ObservableSettings> s,
                                                                           QString key)
{
    return orNullFlow<qint32>(std::move(s), std::move(key));
}
[[nodiscard]] inline coroutines::Flow<std::optional<qint64>> longOrNullFlow(std::shared_ptr<ObservableSettings> s,
                                                                            QString key)
{
    return orNullFlow<qint64>(std::move(s), std::move(key));
}
[[nodiscard]] inline coroutines::Flow<std::optional<float>> floatOrNullFlow(std::shared_ptr<ObservableSettings> s,
                                                                            QString key)
{
    return orNullFlow<float>(std::move(s), std::move(key));
}
[[nodiscard]] inline coroutines::Flow<std::optional<double>> doubleOrNullFlow(std::shared_ptr<ObservableSettings> s,
                                                                              QString key)
{
    return orNullFlow<double>(std::move(s), std::move(key));
}
[[nodiscard]] inline coroutines::Flow<std::optional<QString>> stringOrNullFlow(std::shared_ptr<ObservableSettings> s,
                                                                               QString key)
{
    return orNullFlow<QString>(std::move(s), std::move(key));
}

} // namespace tanvex::common::settings
