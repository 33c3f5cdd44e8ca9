/*
 * Follows the VPN state stream and turns it, together with calls from the connecting code, into
 * analytics events. The cascade and connection ids live in the settings store, while the session,
 * the connection time and the disconnect marks live in memory. touchConnect() renews ids and
 * session before anything is reported, newCascade() changes only the connection id for later
 * attempts, and the event and error calls end in the string overload of event(), which reads the
 * stored ids at that moment. The watch started in the constructor closes sessions and decides who
 * ended a connection.
 */
#include "common/features/vpn/tracker/VPNConnectionTracker.h"

#include "common/core/utils/Platform.h"
#include "common/core/utils/TimeUtils.h"

#include <QLoggingCategory>

namespace tanvex::common::vpn {

using coroutines::Task;

namespace {

Q_LOGGING_CATEGORY(lcTracker, "tanvex.vpn.tracker")

const settings::NullableSettingsKey<QString>& CascadeConnectionId()
{
    // Built on the first call and shared afterwards, so the key does not depend on the order in
    // which static objects are initialised.
    static const auto key = settings::nullableSettingsKey<QString>(QStringLiteral("cascade_connection_id"));
    return key;
}

const settings::NullableSettingsKey<QString>& ConnectionId()
{
    static const auto key = settings::nullableSettingsKey<QString>(QStringLiteral("connection_id"));
    return key;
}

} // namespace

const settings::SettingsKey<bool>& VPNTrackerKeys::HadRadiusError()
{
    static const auto key = settings::settingsKey<bool>(QStringLiteral("radius_error"), false);
    return key;
}

const settings::SettingsKey<qint64>& VPNTrackerKeys::RadiusErrorTime()
{
    static const auto key = settings::settingsKey<qint64>(QStringLiteral("radius_error_time"), 0);
    return key;
}

VPNConnectionTracker& VPNConnectionTracker::Lazy::value()
{
    return *shared();
}

// The lock is held while m_make runs, so concurrent first callers get the same tracker. For the
// same reason m_make must not call back into this Lazy: the mutex is not recursive. A null result
// is not remembered, and the next call runs m_make again.
std::shared_ptr<VPNConnectionTracker> VPNConnectionTracker::Lazy::shared()
{
    std::lock_guard lock(m_lock);
    if (!m_value) {
        m_value = m_make();
    }
    return m_value;
}

bool VPNConnectionTracker::Lazy::isInitialized() const
{
    std::lock_guard lock(m_lock);
    return static_cast<bool>(m_value);
}

VPNConnectionTracker::VPNConnectionTracker(std::shared_ptr<settings::SettingsStore> settingsStore,
                                           const VPNManager& connection,
                                           std::shared_ptr<tracking::AnalyticsManager> metric,
                                           std::shared_ptr<ServersRepository> servers, coroutines::CoroutineScope scope)
    : m_settings(std::move(settingsStore)),
      m_vpnState(connection.state()),
      m_vpnServer(connection.currentServer()),
      m_metric(std::move(metric)),
      m_servers(std::move(servers)),
      m_scope(scope)
{
    // The state watch: pairs of (previous, new); the state current at the start only seeds it.
    m_scope.launch([this]() -> Task<void> {
        // Shared by the outer coroutine and the collecting callback, and empty until the first
        // state arrives, which tells the seed from a real change.
        auto previous = std::make_shared<std::optional<VPNState>>();
        co_await m_vpnState.collect([this, previous](VPNState next) -> Task<void> {
            if (!*previous) {
                *previous = next;
                co_return;
            }
            // The old state is copied out and replaced before the co_await below, so the next
            // state is compared with this one.
            const VPNState before = **previous;
            *previous = next;
            if (next.isConnected()) {
                m_connectionTime.setValue(utils::nowDuration());
                // An app mark counts only for the connection during which it was set; one left
                // from before this connect must not label its end.
                m_marks->app = false;
            } else {
                m_connectionTime.setValue(std::nullopt);
            }
            // An error closes the session without a disconnect event. When Idle follows, the
            // previous state is Error and not Connected, so the branch below stays silent too.
            if (next.isError()) {
                m_session.update([](const SessionInfo& s) { return s.endSession(); });
            }
            if (next.isIdle()) {
                m_session.update([](const SessionInfo& s) { return s.endSession(); });
                if (before.isConnected()) {
                    // The user's mark wins when both are set, and with neither the drop counts as
                    // NotUserDisconnect. Both marks are cleared only after the event, ready for
                    // the next connection.
                    const VPNEvent e = m_marks->user  ? VPNEvent::UserDisconnect
                                       : m_marks->app ? VPNEvent::AppDisconnect
                                                      : VPNEvent::NotUserDisconnect;
                    co_await event(e, VPNState::Idle);
                    m_marks->user = false;
                    m_marks->app = false;
                }
            }
        });
    });
}

Task<void> VPNConnectionTracker::newCascadeSession()
{
    co_await m_settings->set(CascadeConnectionId(), newTrackerId());
    co_await m_settings->set(ConnectionId(), newTrackerId());
    m_session.setValue(SessionInfo::newSession());
}

Task<void> VPNConnectionTracker::touchConnect()
{
    // Must come first: event() reads the ids from the store, so this order puts the new pair on
    // the touch event.
    co_await newCascadeSession();
    co_await event(VPNEvent::TouchConnect, VPNState::Connecting);
}

Task<void> VPNConnectionTracker::touchDisconnect()
{
    co_await event(VPNEvent::TouchDisconnect, m_vpnState.value());
    m_marks->user = true;
}

Task<void> VPNConnectionTracker::newCascade(qint32 connectionIndex)
{
    // Index 0 is the first attempt, which keeps the id that touchConnect() has just stored. Index
    // 1 and up each get a fresh connection id under the same cascade id.
    if (connectionIndex == 0) {
        co_return;
    }
    co_await m_settings->set(ConnectionId(), newTrackerId());
}

Task<void> VPNConnectionTracker::event(VPNEvent e, VPNState connectionStatus)
{
    co_await event(key(e), connectionStatus);
}

Task<std::optional<ServerModel>> VPNConnectionTracker::server()
{
    // The server the VPN manager reports takes precedence; the repository's current server is
    // asked only while the manager has none.
    if (auto s = m_vpnServer.value()) {
        co_return s;
    }
    auto property = m_servers->currentServer();
    co_return co_await property->get();
}

Task<void> VPNConnectionTracker::event(QString e, VPNState connectionStatus)
{
    const std::optional<ServerModel> s = co_await server();
    const std::optional<QString> connectionId = co_await m_settings->get(ConnectionId());
    const std::optional<QString> cascadeId = co_await m_settings->get(CascadeConnectionId());
    // Gives an empty string when no server is known, so an event carries the same set of fields
    // with or without one.
    auto field = [&s](QString ServerModel::* member) { return s ? (*s).*member : QString(); };
    tracking::TrackingValues values;
    values.insert(QStringLiteral("status"), e);
    values.insert(QStringLiteral("connectionStatus"), connectionStatus.id());
    values.insert(QStringLiteral("connectionId"), connectionId.value_or(QString()));
    values.insert(QStringLiteral("cascadeConnectionId"), cascadeId.value_or(QString()));
    values.insert(QStringLiteral("IPAddress"), field(&ServerModel::ip));
    values.insert(QStringLiteral("guid"), field(&ServerModel::id));
    values.insert(QStringLiteral("serverLocation"), field(&ServerModel::countryCode));
    values.insert(QStringLiteral("serverType"), s ? typeKey(s->type) : QString());
    values.insert(QStringLiteral("CNTime"), utils::toDateString(utils::now(), QStringLiteral("MM-dd-yyyy HH:mm:ss")));
    values.insert(QStringLiteral("serverName"), field(&ServerModel::city));
    values.insert(QStringLiteral("hoster"), field(&ServerModel::hoster));
    values.insert(QStringLiteral("serverSubType"), field(&ServerModel::subtype));
    m_metric->track(tracking::TrackingEvent(QStringLiteral("ConnectionStatusNew"), std::move(values)).withPlatform(),
                    true);
}

Task<void> VPNConnectionTracker::error(VPNErrorType error)
{
    // Recorded before the first suspension, so the session already holds the error while the
    // marker is saved and the event is sent. Repeated errors are all kept.
    m_session.update([error](const SessionInfo& s) { return s.newError(error); });
    if (error == VPNErrorType::RadiusError) {
        // The mark is for the support screen: a save that fails (a full disk) leaves the attempt
        // and its cascade as they are.
        try {
            co_await m_settings->set(VPNTrackerKeys::HadRadiusError(), true);
            co_await m_settings->set(VPNTrackerKeys::RadiusErrorTime(), utils::now());
        } catch (const coroutines::CancelledError&) {
            // Cancellation has to reach the caller; the handler below would log it as a failed
            // save and go on to send the event.
            throw;
        } catch (const std::exception& e) {
            qCWarning(lcTracker).noquote() << "The RADIUS refusal was not stored:" << e.what();
        }
    }
    co_await event(metricStatus(error), VPNState::Error(error));
}

// Reports a free-form status only: the session's error list is not touched, so failureCause()
// never sees this error.
Task<void> VPNConnectionTracker::error(QString error)
{
    co_await event(std::move(error), VPNState::Error());
}

Task<QString> VPNConnectionTracker::failureMeta(qint32 serversTried)
{
    const std::optional<ServerModel> s = co_await server();
    // failureCause() is empty until the session holds FailedConnection, so a session with only
    // RadiusError is still described as FailedConnection here.
    const VPNErrorType cause = m_session.value().failureCause().value_or(VPNErrorType::FailedConnection);
    const std::optional<QString> connectionId = co_await m_settings->get(ConnectionId());
    const std::optional<QString> cascadeId = co_await m_settings->get(CascadeConnectionId());
    co_return QStringLiteral("conn=") + connectionId.value_or(QString()) + QStringLiteral(" cascade=") +
        cascadeId.value_or(QString()) + QStringLiteral(" server=") + (s ? s->ip : QString()) +
        QStringLiteral(" type=") + (s ? typeKey(s->type) : QString()) + QStringLiteral(" servers=") +
        QString::number(serversTried) + QStringLiteral(" error=") + metricStatus(cause);
}

} // namespace tanvex::common::vpn
