#pragma once

#include "common/core/tracking/conversions/FBCore.h"

#include <QList>

namespace tanvex::common::tracking {

// An FBCore that records its calls (tests, hosts without a native client).
class FakeFBCore final : public FBCore {
public:
    struct Call {
        FBEvent event;
        bool updateConversion;
        QVariantMap params;
    };

    void setup() override { ++setupCalls; }
    void trackEvent(FBEvent event, bool updateConversion, const QVariantMap& params) override
    {
        calls.append(Call{event, updateConversion, params});
    }

    int setupCalls = 0;
    QList<Call> calls;
};

} // namespace tanvex::common::tracking
