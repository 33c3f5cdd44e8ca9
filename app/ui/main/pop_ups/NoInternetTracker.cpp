/*
 * Measures how long an episode without internet lasts and reports its start and end. The optional
 * m_displayedAt is both the start time and the mark of an open episode: onDisplayed sets it and
 * onResolved clears it, so repeating either call sends nothing more.
 */
#include "app/ui/main/pop_ups/NoInternetTracker.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/features/vpn/connection/VPNManager.h"

namespace tanvex::app {

NoInternetTracker::NoInternetTracker(std::shared_ptr<const common::tracking::UserActionAnalytics> analytics,
                                     std::shared_ptr<common::network::ConnectivityManager> connectivity,
                                     std::shared_ptr<common::vpn::VPNManager> vpn)
    : m_connectivity(std::move(connectivity)),
      m_vpn(std::move(vpn)),
      m_analytics(analytics, common::tracking::UserActionAnalytics::Group::PopUp)
{
}

QString NoInternetTracker::id(Recovery recovery)
{
    switch (recovery) {
    case Recovery::Network: return QStringLiteral("network");
    case Recovery::ForeignVpn: return QStringLiteral("foreign_vpn");
    }
    // Reached only by a value outside the enumerators; it yields a null string.
    return {};
}

void NoInternetTracker::onDisplayed()
{
    if (m_displayedAt) {
        return;
    }
    m_displayedAt = common::coroutines::clock().monotonicMs();
    const auto flag = [](bool on, const char* yes, const char* no) { return QString::fromLatin1(on ? yes : no); };
    // The network and VPN states are read here and captured as finished text, so the event
    // describes the moment of display whenever its parameters are filled in.
    const QString log = QStringLiteral("os=%1 blocked=%2 vpn=%3")
                            .arg(flag(m_connectivity->isNetworkReported(), "online", "offline"),
                                 flag(m_connectivity->isBlockedForApp(), "true", "false"),
                                 flag(m_vpn->state().value().isActive(), "on", "off"));
    m_analytics.action(QStringLiteral("no_internet_displayed"),
                       [log](common::tracking::UserActionAnalytics::Params& params) {
                           params.insert(QStringLiteral("log"), log);
                       });
}

void NoInternetTracker::onResolved(Recovery recovery)
{
    if (!m_displayedAt) {
        return;
    }
    // Whole seconds by integer division: 2999 ms gives 2, and less than 1000 ms gives 0. Both
    // times come from the monotonic clock, so a change of the system time does not distort the
    // result.
    const qint64 seconds = (common::coroutines::clock().monotonicMs() - *m_displayedAt) / 1000;
    m_displayedAt.reset();
    const QString log = QStringLiteral("offline=%1s by=%2").arg(seconds).arg(id(recovery));
    m_analytics.action(QStringLiteral("no_internet_resolved"),
                       [log](common::tracking::UserActionAnalytics::Params& params) {
                           params.insert(QStringLiteral("log"), log);
                       });
}

} // namespace tanvex::app
