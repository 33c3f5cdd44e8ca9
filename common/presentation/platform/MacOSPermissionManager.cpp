/*
 * Turns two callback-style system requests into awaitable yes or no answers. For the extension, a
 * delegate is kept in the pending list while the coroutine waits on its signal for a limited time.
 * For notifications, the wait has no limit and cannot be cancelled.
 */
#include "common/presentation/platform/MacOSPermissionManager.h"

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/utils/MainBundle.h"

namespace tanvex::common::presentation {

namespace {

coroutines::Task<void> waitFor(coroutines::CompletableSignal signal)
{
    co_await signal.wait();
}

} // namespace

void SystemExtensionDelegate::finish(bool answer)
{
    if (m_finished) {
        return;
    }
    // Set before the callback runs, so a nested call does nothing. The answer is stored before the
    // signal completes because the resumed caller reads it.
    m_finished = true;
    m_answer = answer;
    if (auto onFinish = std::move(m_onFinish)) {
        onFinish();
    }
    m_done.complete();
}

MacOSPermissionManager::MacOSPermissionManager(std::shared_ptr<platform::sysext::SystemExtensionManager> extensions,
                                               std::shared_ptr<platform::sysext::NotificationCenter> notifications,
                                               QString extensionIdentifier, qint64 limitMs)
    : m_extensions(std::move(extensions)),
      m_notifications(std::move(notifications)),
      m_extensionIdentifier(std::move(extensionIdentifier)),
      m_limitMs(limitMs)
{
}

QString MacOSPermissionManager::extensionIdentifier() const
{
    if (!m_extensionIdentifier.isEmpty()) {
        return m_extensionIdentifier;
    }
    return utils::mainBundle().bundleIdentifier + QStringLiteral(".OpenVPN");
}

coroutines::Task<bool> MacOSPermissionManager::requestSystemExtensionPermission()
{
    auto delegate = std::make_shared<SystemExtensionDelegate>();
    // The weak pointer lets an outcome that arrives after the manager is gone do nothing. `self`
    // is only compared; a shared pointer here would make the delegate own itself.
    std::weak_ptr<std::vector<std::shared_ptr<SystemExtensionDelegate>>> pending = m_pending;
    delegate->setOnFinish([pending, self = delegate.get()]() {
        if (auto list = pending.lock()) {
            std::erase_if(*list, [self](const auto& d) { return d.get() == self; });
        }
    });
    // Listed before submission, so that an outcome arriving during the submit call finds its entry
    // to remove.
    m_pending->push_back(delegate);
    m_extensions->submitActivationRequest(extensionIdentifier(), delegate);
    const bool finished = co_await coroutines::withTimeout(m_limitMs, waitFor(delegate->finished()));
    if (!finished) {
        // No outcome came in time, so the callback has not removed the delegate and it is done
        // here.
        std::erase(*m_pending, delegate);
        co_return false;
    }
    co_return delegate->answer();
}

coroutines::Task<bool> MacOSPermissionManager::requestNotificationPermission()
{
    struct Answer {
        bool granted = false;
        coroutines::CompletableSignal done;
    };
    auto answer = std::make_shared<Answer>();
    m_notifications->requestAuthorization(4 | 2 | 1, [answer](bool granted) {
        // Whichever thread the callback runs on, the answer is written and the waiter woken from
        // the main thread.
        coroutines::postToMain([answer, granted]() {
            answer->granted = granted;
            answer->done.complete();
        });
    });
    co_await coroutines::withNonCancellable(waitFor(answer->done));
    co_return answer->granted;
}

} // namespace tanvex::common::presentation
