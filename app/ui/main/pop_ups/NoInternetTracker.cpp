#include "app/ui/main/pop_ups/NoInternetTracker.h"

namespace tanvex::app {

NoInternetTracker::NoInternetTracker(std::shared_ptr<const common::tracking::UserActionAnalytics> analytics,
                                     std::shared_ptr<common::network::ConnectivityManager> connectivity,
                                     std::shared_ptr<common::vpn::VPNManager> vpn)
    : m_connectivity(std::move(connectivity)),
      m_vpn(std::move(vpn)),
      m_analytics(analytics, common::tracking::UserActionAnalytics::Group::PopUp)
{
}

} // namespace tanvex::app
