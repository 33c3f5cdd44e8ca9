/*
 * Passes tracked events to the analytics client, each under its own key, while set-up and e-mail
 * reports do nothing.
 */
#pragma once

#include "shell/FBCore.h"

#include "platform/analytics/AnalyticsClient.h"

#include <memory>

namespace tanvex::shell {

// The analytics adapter: events go to the app-analytics client unchanged.
class QVConversions final : public FBCore, public OnDeviceConversionReporter {
public:
    explicit QVConversions(std::shared_ptr<platform::AnalyticsClient> client) : m_client(std::move(client)) {}

    void setup() override {}
    // The conversion flag is dropped here, so an event is logged the same way whether it is true
    // or false.
    void trackEvent(FBEvent event, bool updateConversion, const QVariantMap& params) override
    {
        (void)updateConversion;
        m_client->logEvent(common::tracking::key(event), params);
    }
    void reportEmail(const std::optional<QString>&, const std::optional<QString>&) override {}

private:
    std::shared_ptr<platform::AnalyticsClient> m_client;
};

} // namespace tanvex::shell
