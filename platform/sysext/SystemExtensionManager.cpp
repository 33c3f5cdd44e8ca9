/*
 * Probes the packet-tunnel helper once per activation request and turns the answer into a delegate
 * call. Each request has its own client, clock and timer in a shared state that the callbacks keep
 * alive, so requests don't affect each other. Reply and timeout both end in one closure, and the
 * first to arrive decides.
 */
#include "platform/sysext/SystemExtensionManager.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Dispatch.h"
#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/VPNManager.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSysExt, "tanvex.platform.sysext")

namespace tanvex::platform::sysext {

// An empty function is replaced here, since calling one at submission would throw
// std::bad_function_call.
HelperExtensionManager::HelperExtensionManager(SocketPathFor socketPathFor, qint64 timeoutMs)
    : m_socketPathFor(socketPathFor ? std::move(socketPathFor) : SocketPathFor(&tunnel::VPNManager::defaultSocketPath)),
      m_timeoutMs(timeoutMs)
{
}

void HelperExtensionManager::submitActivationRequest(const QString& extensionIdentifier,
                                                     std::weak_ptr<SystemExtensionRequestDelegate> delegate)
{
    struct Check {
        QPointer<tunnel::HelperClient> client;
        std::shared_ptr<common::coroutines::Clock> clock;
        common::coroutines::Clock::TimerId timer = 0;
        bool done = false;
    };
    auto check = std::make_shared<Check>();
    check->client = new tunnel::HelperClient(m_socketPathFor(extensionIdentifier));
    check->clock = common::coroutines::clockPtr();

    // With 3000 ms, a reply at 200 ms cancels the timer; one at 3100 ms finds `done` set and is
    // dropped.
    auto finish = [check, delegate](bool reachable, const QString& why) {
        if (check->done) {
            return;
        }
        // Set before the cleanup, so that a callback close() might bring on returns at once.
        check->done = true;
        check->clock->cancelTimer(check->timer);
        if (check->client) {
            check->client->close();
            // Deferred, because this may be running inside the client's own callback.
            check->client->deleteLater();
        }
        // Locked only after the cleanup: a requester that is gone gets no outcome, but the client
        // is still released.
        auto d = delegate.lock();
        if (!d) {
            return;
        }
        if (reachable) {
            d->requestDidFinishWithResult(RequestResult::Completed);
        } else {
            qCInfo(lcSysExt).noquote() << "the packet-tunnel helper is not reachable:" << why;
            d->requestNeedsUserApproval();
        }
    };
    // Armed before the request goes out, so finish has the timer's id to cancel however early the
    // reply comes.
    check->timer =
        check->clock->startTimer(m_timeoutMs, [finish]() { finish(false, QStringLiteral("no answer in time")); });
    check->client->ensureRegistered([finish](common::Result<tunnel::ipc::RegisteredReply> reply) {
        finish(reply.has_value(), reply ? QString() : reply.error().message);
    });
}

void DesktopNotificationCenter::requestAuthorization(int /*options*/, std::function<void(bool granted)> done)
{
    // Posted although the answer is fixed, so `done` doesn't run inside the caller's own call.
    common::coroutines::postToMain([done = std::move(done)]() { done(true); });
}

} // namespace tanvex::platform::sysext
