#pragma once

#include "common/core/tracking/analytics/UserActionAnalytics.h"

#include <QtGlobal>

#include <memory>
#include <optional>

namespace tanvex::common::network {
class ConnectivityManager;
}
namespace tanvex::common::vpn {
class VPNManager;
}

namespace tanvex::app {

// The analytics of the no-internet pop-up: its user actions go through `analytics` (the group
// PopUp). The registry keeps one for the process.
class NoInternetTracker {
public:
    NoInternetTracker(std::shared_ptr<const common::tracking::UserActionAnalytics> analytics,
                      std::shared_ptr<common::network::ConnectivityManager> connectivity,
                      std::shared_ptr<common::vpn::VPNManager> vpn);
    NoInternetTracker(const NoInternetTracker&) = delete;
    NoInternetTracker& operator=(const NoInternetTracker&) = delete;

    [[nodiscard]] const common::tracking::UserActionAnalytics::Grouped& analytics() const { return m_analytics; }
    [[nodiscard]] const std::shared_ptr<common::network::ConnectivityManager>& connectivity() const
    {
        return m_connectivity;
    }
    [[nodiscard]] const std::shared_ptr<common::vpn::VPNManager>& vpn() const { return m_vpn; }
    // When the pop-up was first seen in the open episode (the monotonic clock); none outside one.
    [[nodiscard]] std::optional<qint64> displayedAt() const { return m_displayedAt; }

private:
    std::shared_ptr<common::network::ConnectivityManager> m_connectivity;
    std::shared_ptr<common::vpn::VPNManager> m_vpn;
    common::tracking::UserActionAnalytics::Grouped m_analytics;
    std::optional<qint64> m_displayedAt;
};

} // namespace tanvex::app
