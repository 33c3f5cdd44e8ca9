/*
 * Keeps the running loadings as an immutable list behind an atomic pointer: adding and removing
 * swap in a changed copy, then publish the list's last entry to the observed stream. The list may
 * change on any thread, while the stream is set on the main thread once an application object
 * exists.
 */
#include "common/core/utils/LoadingIndicationManager.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Dispatch.h"

#include <QCoreApplication>
#include <QThread>

namespace tanvex::common::utils {

text::LoadingInfo loadingInfoNow(std::optional<text::TextData> message)
{
    return text::LoadingInfo{std::move(message), coroutines::clock().monotonicMs()};
}

LoadingIndicationManager::LoadingIndicationManager() = default;

text::LoadingInfo LoadingIndicationManager::addLoading(text::LoadingInfo info)
{
    auto old = m_state->active.load();
    std::shared_ptr<const List> next;
    do {
        // Copied afresh on each attempt: a failed exchange reloads `old` with the list another
        // thread stored, and reusing the earlier copy would lose that thread's change.
        auto list = std::make_shared<List>(*old);
        list->append(info);
        next = std::move(list);
    } while (!m_state->active.compare_exchange_weak(old, next));
    publish();
    return info;
}

void LoadingIndicationManager::removeLoading(const text::LoadingInfo& info)
{
    auto old = m_state->active.load();
    std::shared_ptr<const List> next;
    do {
        auto list = std::make_shared<List>(*old);
        list->removeOne(info);
        next = std::move(list);
    } while (!m_state->active.compare_exchange_weak(old, next));
    publish();
}

void LoadingIndicationManager::publish()
{
    // The shown loading is a main-thread state stream: from another thread the main thread
    // publishes the list's last entry as it is when it gets there.
    auto* app = QCoreApplication::instance();
    // Without an application object there is no main thread to post to, so the calling thread
    // publishes directly.
    const bool onMain = !app || QThread::currentThread() == app->thread();
    // Captures the shared state and not `this`, so a posted call stays valid after the manager is
    // gone.
    auto show = [state = m_state] {
        const auto list = state->active.load();
        state->current.setValue(list->isEmpty() ? std::nullopt : std::optional<text::LoadingInfo>(list->last()));
    };
    if (onMain) {
        show();
    } else {
        coroutines::postToMain(show);
    }
}

} // namespace tanvex::common::utils
