#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/text/LoadingInfo.h"

#include <QList>

#include <atomic>
#include <memory>
#include <optional>

namespace tanvex::common::utils {

// The global loading indicator: the list of running loadings and the one shown, always the
// most recently started one still running.
class LoadingIndicationManager {
public:
    LoadingIndicationManager();

    // Adds `info` at the end of the list (compare-and-set, from any thread), shows the list's
    // last entry and returns `info`.
    text::LoadingInfo addLoading(text::LoadingInfo info);
    // Removes the first entry equal to `info` (none: the list stays), shows the list's last
    // entry or nothing.
    void removeLoading(const text::LoadingInfo& info);

    // The loading shown; none while nothing runs.
    [[nodiscard]] coroutines::StateFlow<std::optional<text::LoadingInfo>> loadingInfo() const
    {
        return m_state->current.asStateFlow();
    }
    [[nodiscard]] QList<text::LoadingInfo> activeLoadings() const { return *m_state->active.load(); }

    // Shows a loading with `message` while `block` runs, and removes it however the block ends
    // (value, failure or cancellation); returns the block's value.
    template <class T>
    coroutines::Task<T> withLoading(std::optional<text::TextData> message, coroutines::Task<T> block);

private:
    using List = QList<text::LoadingInfo>;
    struct State {
        std::atomic<std::shared_ptr<const List>> active{std::make_shared<const List>()};
        coroutines::MutableStateFlow<std::optional<text::LoadingInfo>> current;
    };
    void publish();

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// A LoadingInfo of `message` and the current monotonic time.
[[nodiscard]] text::LoadingInfo loadingInfoNow(std::optional<text::TextData> message);

template <class T>
coroutines::Task<T> LoadingIndicationManager::withLoading(std::optional<text::TextData> message,
                                                          coroutines::Task<T> block)
{
    const text::LoadingInfo info = addLoading(loadingInfoNow(std::move(message)));
    struct Remove {
        LoadingIndicationManager* manager;
        const text::LoadingInfo& info;
        ~Remove() { manager->removeLoading(info); }
    } remove{this, info};
    co_return co_await std::move(block);
}

} // namespace tanvex::common::utils
