/*
 * Carries one user's OpenVPN tunnel from a start request to its end. A start is turned down while
 * a session exists or when the stored profile does not pass. Otherwise it builds a session whose
 * callbacks drive the machine's network settings and the observer. A stop only asks the session to
 * end and queues its handler. The session's end arrives in onEnded, which records the error, gives
 * up the session and then answers the queued stops. A session pointer that is set marks the tunnel
 * as taken, and the owner means something only while it is.
 */
#include "extension/openvpn/OpenVPNPacketTunnelProvider.h"

#include "extension/openvpn/ClientDirectiveAllowList.h"
#include "extension/PeerPolicy.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace tanvex::extension {

namespace ipc = platform::tunnel::ipc;

namespace {
Q_LOGGING_CATEGORY(lcProvider, "tanvex.extension.provider")

TunnelError makeError(ipc::TunnelErrorCode code, QString description)
{
    TunnelError e;
    e.code = static_cast<std::int64_t>(code);
    e.localizedDescription = std::move(description);
    return e;
}

// Runs `fn` from the event loop, never inside the caller.
void later(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}
} // namespace

QString toString(ProviderStopReason reason)
{
    switch (reason) {
    case ProviderStopReason::none: return QStringLiteral("none");
    case ProviderStopReason::userInitiated: return QStringLiteral("userInitiated");
    case ProviderStopReason::providerFailed: return QStringLiteral("providerFailed");
    case ProviderStopReason::providerDisabled: return QStringLiteral("providerDisabled");
    }
    return QStringLiteral("none");
}

// The store is held by reference, so it must outlive the provider.
OpenVPNPacketTunnelProvider::OpenVPNPacketTunnelProvider(const TunnelProfileStore& store, OpenVpnSettings settings)
    : m_store(store), m_settings(std::move(settings)), m_network(store.folder())
{
    // The observer is looked up at each call, so it may be set after construction.
    m_network.setShortfallHandler([this](NetworkShortfall shortfall) {
        if (m_observer.shortfall) {
            m_observer.shortfall(shortfall);
        }
    });
}

OpenVPNPacketTunnelProvider::~OpenVPNPacketTunnelProvider() = default;

std::int64_t OpenVPNPacketTunnelProvider::status(uid_t user) const
{
    // Another user's tunnel never shows here: while user 1000's is up (3), user 1001 with a
    // profile of its own still gets 1.
    if (m_session && m_owner == user) {
        return m_session->status();
    }
    return hasProfile(user) ? 1 : 0;
}

std::optional<TunnelError> OpenVPNPacketTunnelProvider::lastDisconnectError(uid_t user) const
{
    const auto it = m_lastDisconnectErrors.find(user);
    return it != m_lastDisconnectErrors.end() ? std::optional<TunnelError>(it->second) : std::nullopt;
}

void OpenVPNPacketTunnelProvider::startTunnelWithOptions(
    uid_t user, const std::optional<QVariantMap>& options,
    std::function<void(std::optional<TunnelError>)> completionHandler)
{
    (void)options; // the stored profile says everything
    // This moves the completion handler away, so it can be used once and the caller must return
    // right after it.
    auto fail = [&](ipc::TunnelErrorCode code, QString why) {
        later([done = std::move(completionHandler), e = makeError(code, std::move(why))]() { done(e); });
    };
    if (m_session) {
        // The machine has one tunnel at a time: another user's stays as it is, and nothing of it is told.
        fail(ipc::TunnelErrorCode::StartFailed, m_owner == user
                                                    ? QStringLiteral("a tunnel is already running; stop it first")
                                                    : QString::fromLatin1(kAnotherUsersTunnel));
        return;
    }
    // Looked at before the store, as the refused user's earlier profile may still be there and
    // must not run.
    if (const auto refused = m_refusals.find(user); refused != m_refusals.end()) {
        later([done = std::move(completionHandler), e = refused->second]() { done(e); });
        return;
    }
    if (!m_store.hasOpenVpnProfile(user)) {
        fail(ipc::TunnelErrorCode::NoConfiguration, QStringLiteral("no OpenVPN profile is configured"));
        return;
    }
    // The stored file is checked again: only an allowed profile, in the form the helper writes,
    // ever reaches openvpn. A profile stored in another form (by an older helper) is rewritten.
    auto stored = m_store.readOpenVpnProfile(user);
    if (!stored) {
        fail(ipc::TunnelErrorCode::StartFailed, stored.error().message);
        return;
    }
    auto checked = ClientDirectiveAllowList::check(*stored);
    if (!checked) {
        fail(ipc::TunnelErrorCode::ConfigurationRefused, checked.error().message);
        return;
    }
    if (*checked != *stored) {
        // The session is given the file's path, not this text, so the checked form has to be on
        // disk before the start goes on.
        if (auto saved = m_store.saveOpenVpnProfile(user, *checked); !saved) {
            m_log->write(lcProvider, QtWarningMsg, user, "a profile could not be stored",
                         QStringLiteral("cannot store the OpenVPN profile: %1").arg(saved.error().message));
            fail(ipc::TunnelErrorCode::StartFailed, saved.error().message);
            return;
        }
    }
    // Cleared only past the checks: a start refused above leaves the earlier tunnel's error
    // readable.
    m_lastDisconnectErrors.erase(user);
    OpenVpnSession::Callbacks callbacks;
    callbacks.status = [this](std::int64_t s) {
        if (s == 1) {
            m_network.down(); // before anyone hears that the tunnel is gone
        }
        if (m_observer.statusChanged) {
            m_observer.statusChanged();
        }
    };
    m_lines = std::make_unique<RelayedLines>([this](const QString& line) {
        if (m_observer.log) {
            m_observer.log(line);
        }
    });
    callbacks.log = [this](const QString& line) { m_lines->line(line); };
    callbacks.ended = [this](const OpenVpnSession::Ended& ended) { onEnded(ended); };
    callbacks.up = [this](const OpenVpnTunnelUp& up) { m_network.up(up); };
    callbacks.moved = [this]() { m_network.serverMoved(); };
    m_owner = user;
    const auto credentials = m_credentials.find(user);
    // The session gets its own copy of the credentials, or empty ones if none are kept; new ones
    // set meanwhile count from the next start.
    m_session =
        std::make_unique<OpenVpnSession>(m_settings, m_store.openVpnProfilePath(user),
                                         credentials != m_credentials.end() ? credentials->second : TunnelCredentials{},
                                         std::move(callbacks), m_log, user);
    if (m_sessionHandler) {
        m_sessionHandler(true);
    }
    // Must come before the session starts: the host routes noted here let down() tell a route
    // openvpn left behind from one that was there already.
    m_network.starting();
    m_session->start([this, done = std::move(completionHandler)](std::optional<TunnelError> error) {
        // The session is still inside its own call, so it is deleted later, not here. It sends no
        // ended callback after a failed start, so the session handler is told here. No error can
        // also mean a stop during the name lookup; that session then ends through onEnded.
        if (error) {
            // Never ran: nothing to report but the start failure itself.
            m_session.release()->deleteLater();
            if (m_sessionHandler) {
                m_sessionHandler(false);
            }
        }
        done(std::move(error));
    });
}

void OpenVPNPacketTunnelProvider::stopTunnelWithReason(ProviderStopReason reason,
                                                       std::function<void()> completionHandler)
{
    (void)reason;
    if (!m_session || !m_session->isRunning()) {
        later(std::move(completionHandler));
        return;
    }
    // Stops add up: two requests during one shutdown are both answered by the same end.
    m_stopWaiters.push_back(std::move(completionHandler));
    m_session->stop();
}

void OpenVPNPacketTunnelProvider::onEnded(const OpenVpnSession::Ended& ended)
{
    // Done first, so that any line this lets out reaches the observer before the failure does.
    if (m_lines) {
        m_lines->flush();
    }
    // A refused password is kept as an error even if a stop was asked for. When the reconnect
    // limit runs out the session stops itself but reports the end as not requested, so it is
    // recorded below with the cause for a server not answering.
    if (ended.requested && !ended.authFailed) {
        m_lastDisconnectErrors.erase(m_owner);
    } else {
        auto error = ended.authFailed ? makeError(ipc::TunnelErrorCode::AuthenticationFailed,
                                                  QStringLiteral("The server refused the user name or password"))
                                      : makeError(ipc::TunnelErrorCode::TunnelFailed,
                                                  QStringLiteral("The tunnel ended: %1").arg(ended.reason));
        error.underlying = ipc::TunnelErrorCause{QStringLiteral("openvpn"),
                                                 ended.serverNotAnswering ? ipc::kCauseServerNotAnswering : 0,
                                                 ended.reason};
        // Stored before the observer hears of it, so that lastDisconnectError already gives this
        // error when asked from there.
        m_lastDisconnectErrors[m_owner] = error;
        if (m_observer.failure) {
            m_observer.failure(error);
        }
    }
    // The session is still running this call: release it from the event loop.
    m_session.release()->deleteLater();
    // The session reports status 1 before its end, so the network is already put back here.
    if (m_sessionHandler) {
        m_sessionHandler(false);
    }
    // Its owner's status is that of the profile now.
    if (m_observer.statusChanged) {
        m_observer.statusChanged();
    }
    // Taken out of the member first: a waiter may start a tunnel and stop it again, which would
    // add to the list being walked.
    auto waiters = std::exchange(m_stopWaiters, {});
    for (auto& w : waiters) {
        w();
    }
}

} // namespace tanvex::extension
