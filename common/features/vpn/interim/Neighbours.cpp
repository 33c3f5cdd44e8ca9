/*
 * Adds the current platform's metric key to an event taken by value and returns that event.
 */
#include "common/features/vpn/interim/Neighbours.h"

#include "common/core/utils/Platform.h"

namespace tanvex::common::vpn {

TrackingEvent withPlatform(TrackingEvent event)
{
    event.trackingValues.insert(QStringLiteral("platform"), utils::identity().platformMetricKey());
    return event;
}

} // namespace tanvex::common::vpn
