#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/utils/json/OrderedMap.h"

#include <QStringList>

#include <memory>

namespace tanvex::common::remote_config {
class ConfigStore;
}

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

// The configuration store as the analytics sender's source.
[[nodiscard]] std::shared_ptr<TrackingConfig> trackingConfigOf(
    std::shared_ptr<const remote_config::ConfigStore> configs);

} // namespace tanvex::common::tracking
