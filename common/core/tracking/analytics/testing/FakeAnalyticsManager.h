#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"

#include <QList>

#include <chrono>
#include <deque>
#include <functional>

namespace tanvex::common::tracking::testing {

// Records every event. Delivery answers, in this order: the next scripted result, `answer`,
// a server failure when `failAlways`, otherwise success.
class FakeAnalyticsManager final : public AnalyticsManager {
public:
    struct Call {
        TrackingEvent event;
        bool sendCommonParams;
        bool retryFailure;
        qint64 atMs; // virtual time of the call
    };

    void allowBackgroundDrain(std::chrono::milliseconds duration) override { drains.append(duration); }

    coroutines::Task<Result<void>> trackAndWait(TrackingEvent event, bool sendCommonParams, bool retryFailure) override
    {
        calls.append(Call{event, sendCommonParams, retryFailure, coroutines::clock().monotonicMs()});
        if (!results.empty()) {
            Result<void> result = results.front();
            results.pop_front();
            co_return result;
        }
        if (answer) {
            co_return answer(event);
        }
        if (failAlways) {
            co_return failure(ErrorKind::Http, QStringLiteral("Request failed: 500 Internal Server Error"));
        }
        co_return Result<void>{};
    }

    // The value of `key` in the event of call `call`, "<absent>" without one.
    [[nodiscard]] QString value(qsizetype call, const QString& key) const
    {
        return calls.at(call).event.trackingValues.value(key, QStringLiteral("<absent>"));
    }
    [[nodiscard]] QList<TrackingEvent> events() const
    {
        QList<TrackingEvent> out;
        for (const Call& c : calls) {
            out.append(c.event);
        }
        return out;
    }
    [[nodiscard]] QList<bool> retries() const
    {
        QList<bool> out;
        for (const Call& c : calls) {
            out.append(c.retryFailure);
        }
        return out;
    }
    // The events of tables whose name starts with `name`.
    [[nodiscard]] QList<TrackingEvent> table(const QString& name) const
    {
        QList<TrackingEvent> out;
        for (const Call& c : calls) {
            if (c.event.table.startsWith(name)) {
                out.append(c.event);
            }
        }
        return out;
    }
    // User-action events of one action.
    [[nodiscard]] QList<TrackingEvent> actions(const QString& action) const
    {
        QList<TrackingEvent> out;
        for (const auto& e : table(QStringLiteral("UserAction"))) {
            if (e.trackingValues.value(u"action") == action) {
                out.append(e);
            }
        }
        return out;
    }

    QList<Call> calls;
    std::deque<Result<void>> results;
    std::function<Result<void>(const TrackingEvent&)> answer;
    bool failAlways = false;
    QList<std::chrono::milliseconds> drains;
};

} // namespace tanvex::common::tracking::testing
