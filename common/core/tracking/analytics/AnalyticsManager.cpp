#include "common/core/tracking/analytics/AnalyticsManager.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/Dispatch.h"

#include <QCoreApplication>
#include <QThread>

namespace tanvex::common::tracking {

using coroutines::Task;

void AnalyticsManager::track(TrackingEvent event, bool sendCommonParams)
{
    // The work runs in the application scope, after this call: it holds the manager (which is
    // always shared) rather than pointing at it.
    std::shared_ptr<AnalyticsManager> self = shared_from_this();
    auto start = [self = std::move(self), event = std::move(event), sendCommonParams]() mutable {
        app::applicationScope().launch(
            [self = std::move(self), event = std::move(event), sendCommonParams]() -> Task<void> {
                (void)co_await self->trackAndWait(event, sendCommonParams, true);
            });
    };
    // The application scope runs on the main thread; other threads hand the start over to it.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        start();
    } else {
        coroutines::postToMain(std::move(start));
    }
}

void AnalyticsManager::track(const QString& table, const QList<std::pair<QString, QString>>& trackingValues,
                             bool sendCommonParams)
{
    TrackingValues values;
    values.reserve(trackingValues.size());
    for (const auto& [name, value] : trackingValues) {
        values.insert(name, value);
    }
    track(TrackingEvent(table, std::move(values)), sendCommonParams);
}

AnalyticsManager::Lazy::Lazy(Initializer initializer) : m_initializer(std::move(initializer))
{
}

std::shared_ptr<AnalyticsManager> AnalyticsManager::Lazy::value() const
{
    std::call_once(m_once, [this] {
        m_value = m_initializer();
        m_initialized.store(true, std::memory_order_release);
    });
    return m_value;
}

bool AnalyticsManager::Lazy::isInitialized() const
{
    return m_initialized.load(std::memory_order_acquire);
}

network::AnalyticsEventSenderLazy eventSenderLazy(std::shared_ptr<const AnalyticsManager::Lazy> holder)
{
    return [holder = std::move(holder)]() -> std::shared_ptr<network::AnalyticsEventSender> { return holder->value(); };
}

} // namespace tanvex::common::tracking
