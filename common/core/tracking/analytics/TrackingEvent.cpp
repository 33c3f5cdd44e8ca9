#include "common/core/tracking/analytics/TrackingEvent.h"

#include "common/core/utils/Platform.h"

#include <QHashFunctions>

namespace tanvex::common::tracking {

TrackingEvent::TrackingEvent(QString table, TrackingValues trackingValues)
    : TrackingEvent(std::move(table), std::move(trackingValues), utils::identity().analyticsProjectId())
{
}

TrackingEvent::TrackingEvent(QString table, TrackingValues trackingValues, qint32 app)
    : table(std::move(table)), trackingValues(std::move(trackingValues)), app(app)
{
}

TrackingEvent TrackingEvent::withPlatform() const
{
    TrackingEvent copy = *this;
    copy.trackingValues.insert(QStringLiteral("platform"), utils::identity().platformMetricKey());
    return copy;
}

bool TrackingEvent::operator==(const TrackingEvent& other) const
{
    return app == other.app && table == other.table && trackingValues == other.trackingValues;
}

size_t qHash(const TrackingEvent& event, size_t seed)
{
    // Order-independent over the values, as equality is.
    size_t values = 0;
    for (const auto& entry : event.trackingValues) {
        values += qHashMulti(0, entry.key, entry.value);
    }
    return qHashMulti(seed, event.table, event.app, values);
}

} // namespace tanvex::common::tracking
