/*
 * Takes a stored OpenVPN profile through its checks, runs one session with it at a time and passes
 * on what the session reports. A start either fails before a session exists or hands the session
 * callbacks that lead back here: to the network settings, the observer and onEnded. The session
 * pointer is the state that the rest depends on: status, owner and the refusal of a second start
 * follow from it. Stop requests wait in a list that onEnded empties once the session is let go.
 */
#include "extension/OpenVPNPacketTunnelProvider.h"

#include "extension/ClientDirectiveAllowList.h"

#include <QCoreApplication>

namespace tanvex::extension {

namespace ipc = platform::tunnel::ipc;

namespace {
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
    // Queued even when called on the main thread, so a caller has returned before its completion
    // handler runs and may call start or stop again.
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

OpenVPNPacketTunnelProvider::OpenVPNPacketTunnelProvider(const TunnelProfileStore& store, OpenVpnSettings settings)
    : m_store(store), m_settings(std::move(settings)), m_network(store.folder())
{
}

OpenVPNPacketTunnelProvider::~OpenVPNPacketTunnelProvider() = default;

std::int64_t OpenVPNPacketTunnelProvider::status() const
{
    // Without a session the answer is 1 or 0; a refused configuration gives 0 even if an older
    // profile is still on disk.
    if (m_session) {
        return m_session->status();
    }
    return hasProfile() ? 1 : 0;
}

void OpenVPNPacketTunnelProvider::startTunnelWithOptions(
    const std::optional<QVariantMap>& options, std::function<void(std::optional<TunnelError>)> completionHandler)
{
    (void)options; // the stored profile says everything
    // Moves the completion handler out, so it can be used once: each call is followed by a return.
    auto fail = [&](ipc::TunnelErrorCode code, QString why) {
        later([done = std::move(completionHandler), e = makeError(code, std::move(why))]() { done(e); });
    };
    if (m_session) {
        fail(ipc::TunnelErrorCode::StartFailed, QStringLiteral("a tunnel is already running; stop it first"));
        return;
    }
    // Comes before the look at the store, because the file of an earlier configure may still be
    // there and would otherwise be started.
    if (m_refusal) {
        later([done = std::move(completionHandler), e = *m_refusal]() { done(e); });
        return;
    }
    if (!m_store.hasOpenVpnProfile()) {
        fail(ipc::TunnelErrorCode::NoConfiguration, QStringLiteral("no OpenVPN profile is configured"));
        return;
    }
    // The stored file is checked again: only an allowed profile, in the form the helper writes,
    // ever reaches openvpn. A profile stored in another form (by an older helper) is rewritten.
    auto stored = m_store.readOpenVpnProfile();
    if (!stored) {
        fail(ipc::TunnelErrorCode::StartFailed, stored.error().message);
        return;
    }
    auto checked = ClientDirectiveAllowList::check(*stored);
    if (!checked) {
        fail(ipc::TunnelErrorCode::ConfigurationRefused, checked.error().message);
        return;
    }
    // The session is given the file's path and not this text, so the file must hold the checked
    // form before openvpn reads it; if it can't be saved, nothing starts.
    if (*checked != *stored) {
        if (auto saved = m_store.saveOpenVpnProfile(*checked); !saved) {
            fail(ipc::TunnelErrorCode::StartFailed, saved.error().message);
            return;
        }
    }
    // Cleared only after the checks have passed: a start turned down above leaves the last
    // tunnel's error readable.
    m_lastDisconnectError.reset();
    OpenVpnSession::Callbacks callbacks;
    callbacks.status = [this](std::int64_t s) {
        if (s == 1) {
            m_network.down(); // before anyone hears that the tunnel is gone
        }
        if (m_observer.status) {
            m_observer.status(s);
        }
    };
    callbacks.log = [this](const QString& line) {
        if (m_observer.log) {
            m_observer.log(line);
        }
    };
    callbacks.ended = [this](const OpenVpnSession::Ended& ended) { onEnded(ended); };
    callbacks.up = [this](const OpenVpnTunnelUp& up) { m_network.up(up); };
    // The speaker is the user whose request is being handled now, so it is kept here for lines and
    // failures that come later, when someone else may be speaking.
    m_owner = m_log->speaker();
    m_session = std::make_unique<OpenVpnSession>(m_settings, m_store.openVpnProfilePath(), m_credentials,
                                                 std::move(callbacks), m_log, m_owner);
    m_session->start([this, done = std::move(completionHandler)](std::optional<TunnelError> error) {
        // The pointer is emptied before `done` runs, so the handler already sees no tunnel.
        // Deletion is put off because the session is the caller of this lambda.
        if (error) {
            // Never ran: nothing to report but the start failure itself.
            m_session.release()->deleteLater();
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
    // Several stops may wait for the same end; each handler is kept and called from onEnded.
    m_stopWaiters.push_back(std::move(completionHandler));
    m_session->stop();
}

void OpenVPNPacketTunnelProvider::onEnded(const OpenVpnSession::Ended& ended)
{
    // A refused login is reported even if a stop was asked for meanwhile; any other end after a
    // request counts as clean and leaves no error.
    if (ended.requested && !ended.authFailed) {
        m_lastDisconnectError.reset();
    } else {
        auto error = ended.authFailed ? makeError(ipc::TunnelErrorCode::AuthenticationFailed,
                                                  QStringLiteral("The server refused the user name or password"))
                                      : makeError(ipc::TunnelErrorCode::TunnelFailed,
                                                  QStringLiteral("The tunnel ended: %1").arg(ended.reason));
        error.underlying = ipc::TunnelErrorCause{QStringLiteral("openvpn"), 0, ended.reason};
        m_lastDisconnectError = error;
        // Told while the session is still held, so tunnelOwner() still names the user this failure
        // belongs to.
        if (m_observer.failure) {
            m_observer.failure(error);
        }
    }
    // The session is still running this call: release it from the event loop.
    m_session.release()->deleteLater();
    // The list is emptied before the handlers run: one that starts a tunnel and stops it again
    // adds to a fresh list, not to the one being walked.
    auto waiters = std::exchange(m_stopWaiters, {});
    for (auto& w : waiters) {
        w();
    }
}

} // namespace tanvex::extension
