#pragma once

#include "common/core/utils/json/OrderedMap.h"

#include <QString>

#include <cstddef>

namespace tanvex::common::tracking {

// The values of an event, in the order they were added.
using TrackingValues = json::OrderedMap<QString>;

// One analytics event as its producer hands it over: the table (event kind), its own values and
// the analytics project id.
struct TrackingEvent {
    QString table;
    TrackingValues trackingValues;
    qint32 app = 0;

    // `app` is the process-wide identity's analyticsProjectId; throws
    // UninitializedPropertyError("identity") while the identity is unset.
    TrackingEvent(QString table, TrackingValues trackingValues);
    TrackingEvent(QString table, TrackingValues trackingValues, qint32 app);

    // A copy whose values also map "platform" to the identity's platformMetricKey (replacing an
    // existing "platform" value, else added after the other values).
    [[nodiscard]] TrackingEvent withPlatform() const;

    bool operator==(const TrackingEvent& other) const;
};

[[nodiscard]] size_t qHash(const TrackingEvent& event, size_t seed = 0);

} // namespace tanvex::common::tracking
