#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/network/metrics/AnalyticsEventSender.h"
#include "common/core/result/Error.h"
#include "common/core/tracking/analytics/TrackingEvent.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace tanvex::common::tracking {

// The sender every analytics event reaches. It also serves the network layer's event sender, so
// API-call metrics arrive as tracking events.
class AnalyticsManager : public network::AnalyticsEventSender, public std::enable_shared_from_this<AnalyticsManager> {
public:
    class Lazy;

    ~AnalyticsManager() override = default;

    // Lets the manager keep sending for `duration` while the app is in the background; the window
    // only ever grows.
    virtual void allowBackgroundDrain(std::chrono::milliseconds duration) = 0;

    // Sends the event once, with the common parameters when asked; with `retryFailure` an event
    // whose delivery fails is kept for later resends. A cancellation of the caller passes on.
    virtual coroutines::Task<Result<void>> trackAndWait(TrackingEvent event, bool sendCommonParams,
                                                        bool retryFailure) = 0;

    // Fire and forget: starts trackAndWait(event, sendCommonParams, true) in the application scope
    // and returns at once; the result is dropped. Keeps the manager alive while the task runs when
    // it is owned by a shared_ptr (otherwise the caller keeps it alive).
    void track(TrackingEvent event, bool sendCommonParams = true);

    // AnalyticsEventSender: an event of `table` with these values (app from the identity), tracked.
    void track(const QString& table, const QList<std::pair<QString, QString>>& trackingValues,
               bool sendCommonParams) final;
};

// Holder that creates the manager on the first read of `value`, exactly once even when several
// threads read at the same time.
class AnalyticsManager::Lazy {
public:
    using Initializer = std::function<std::shared_ptr<AnalyticsManager>()>;

    explicit Lazy(Initializer initializer);

    [[nodiscard]] std::shared_ptr<AnalyticsManager> value() const;
    [[nodiscard]] bool isInitialized() const;

private:
    Initializer m_initializer;
    mutable std::once_flag m_once;
    mutable std::shared_ptr<AnalyticsManager> m_value;
    mutable std::atomic<bool> m_initialized{false};
};

// The network layer's lazy event sender over a holder: resolves the manager at the first event.
[[nodiscard]] network::AnalyticsEventSenderLazy eventSenderLazy(std::shared_ptr<const AnalyticsManager::Lazy> holder);

} // namespace tanvex::common::tracking
