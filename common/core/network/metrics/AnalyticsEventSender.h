#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace tanvex::common::network {

// The analytics service as the network layer sees it: queues one event (its table name and
// values in order) and returns at once; sending, storing and retrying are its own business and
// never fail the caller.
class AnalyticsEventSender {
public:
    virtual ~AnalyticsEventSender() = default;
    virtual void track(const QString& table, const QList<std::pair<QString, QString>>& trackingValues,
                       bool sendCommonParams) = 0;
};

// Resolves the sender when the first event is sent (the analytics manager is created late).
using AnalyticsEventSenderLazy = std::function<std::shared_ptr<AnalyticsEventSender>()>;

} // namespace tanvex::common::network
