#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/utils/json/OrderedMap.h"

#include <QStringList>

namespace tanvex::common::tracking {

// What the analytics sender reads of the remote configuration: the tracking domains (the
// configured list, else the stored one) and the extra parameters of every event. The
// configuration store serves both.
class TrackingConfig {
public:
    virtual ~TrackingConfig() = default;
    virtual coroutines::Task<QStringList> getTrackingDomains() = 0;
    virtual coroutines::Task<json::OrderedMap<QString>> metricParams() = 0;
};

} // namespace tanvex::common::tracking
