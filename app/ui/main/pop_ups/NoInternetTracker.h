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
//
// An episode opens when the pop-up is first seen on screen (onDisplayed: "no_internet_displayed"
// once, with what the system said about the network then) and closes when the lack of internet is
// resolved (onResolved: "no_internet_resolved" with the whole seconds it lasted and what ended
// it). Main thread only.
class NoInternetTracker {
public:
    // What ended an episode.
    enum class Recovery {
        Network, // the probed verdict says online
        ForeignVpn, // a VPN transport is active that is not this program's connection
    };
    // "network", "foreign_vpn".
    [[nodiscard]] static QString id(Recovery recovery);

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

    // Outside an episode: opens one now and sends "no_internet_displayed" with "log" =
    // "os=online|offline blocked=true|false vpn=on|off". Within one: nothing.
    void onDisplayed();
    // Within an episode: closes it and sends "no_internet_resolved" with "log" =
    // "offline=<whole seconds>s by=<recovery id>". Outside one: nothing.
    void onResolved(Recovery recovery);

private:
    std::shared_ptr<common::network::ConnectivityManager> m_connectivity;
    std::shared_ptr<common::vpn::VPNManager> m_vpn;
    common::tracking::UserActionAnalytics::Grouped m_analytics;
    std::optional<qint64> m_displayedAt;
};

} // namespace tanvex::app
