#pragma once

#include "common/core/tracking/conversions/FBEvent.h"

#include <QVariantMap>

#include <memory>

namespace tanvex::common::tracking {

// The native analytics client, implemented by the native shell.
class FBCore : public std::enable_shared_from_this<FBCore> {
public:
    virtual ~FBCore() = default;

    // Prepares the client; called once at start.
    virtual void setup() = 0;
    // Logs the event under its key with the parameters; `updateConversion` tells that the event
    // raised the conversion value.
    virtual void trackEvent(FBEvent event, bool updateConversion, const QVariantMap& params) = 0;

    // Fire and forget in the application scope: reads "conversion_value" (settings store of the
    // service registry, default 1), calls trackEvent with updateConversion = (score >= value) and
    // then stores the score when it was not lower. Errors go to the scope's handler.
    void safeTrack(FBEvent event, QVariantMap params);
};

} // namespace tanvex::common::tracking
