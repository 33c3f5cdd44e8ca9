#include "platform/tunnel/VPNManager.h"

#include "platform/tunnel/HelperClient.h"

namespace tanvex::platform::tunnel {

using common::Error;

namespace {
struct Binding {
    QString extensionIdentifier;
    QString socketPath;
    VPNManager* manager = nullptr; // kept for the life of the process
};

Binding& binding()
{
    static Binding b;
    return b;
}

// A tunnel that is up or on its way up.
bool isUp(VPNStatus status)
{
    return status == VPNStatus::connecting || status == VPNStatus::connected || status == VPNStatus::reasserting;
}

bool isHelperStopping(const TunnelError& error)
{
    return error.domain == QLatin1String(ipc::kTunnelErrorDomain) &&
           error.code == static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping);
}

// openvpn ended without being asked to, for a reason other than refused credentials (which the
// OpenVPN handler deals with as a refused sign-in).
bool isTunnelEnd(const TunnelError& error)
{
    return error.domain == QLatin1String(ipc::kTunnelErrorDomain) &&
           error.code == static_cast<std::int64_t>(ipc::TunnelErrorCode::TunnelFailed);
}
} // namespace

TunnelError tunnelErrorFrom(const Error& error)
{
    TunnelError e;
    e.code = error.code != 0 ? error.code : static_cast<std::int64_t>(ipc::TunnelErrorCode::Unavailable);
    e.localizedDescription = error.message;
    return e;
}

VPNManager::VPNManager(QString socketPath)
    : m_socketPath(std::move(socketPath)), m_client(std::make_unique<HelperClient>(m_socketPath))
{
    m_client->setRegisteredHandler([this](const ipc::RegisteredReply& reply) {
        setStatus(vpnStatusFromRaw(reply.status).value_or(VPNStatus::invalid));
    });
    m_client->setPushHandler([this](const ipc::HelperMessage& message) { onPush(message); });
    m_client->setLostHandler([this](const Error& error) {
        log(error.message);
        // The connection ends when the helper does (killed, shut down): a tunnel that was up or on
        // its way up went with it (openvpn runs under the helper), and unless it was asked to go
        // the user is told why.
        const bool ended = tunnelIsUp() && !m_stopRequested && !m_helperStopTold;
        m_wasConnected = false; // its end is the helper's
        // Nothing is known about a tunnel of a helper we cannot reach.
        setStatus(VPNStatus::invalid);
        if (ended) {
            TunnelError e;
            e.code = static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping);
            e.localizedDescription =
                QStringLiteral("The tunnel ended because the packet-tunnel helper stopped: %1").arg(error.message);
            tellHelperStopped(e);
        }
    });
}

VPNManager::~VPNManager() = default;

void VPNManager::setup(const QString& openvpnPackettunnelIdentifier, const QString& appGroupIdentifier)
{
    setup(openvpnPackettunnelIdentifier, appGroupIdentifier, defaultSocketPath(openvpnPackettunnelIdentifier));
}

void VPNManager::setup(const QString& openvpnPackettunnelIdentifier, const QString& appGroupIdentifier,
                       const QString& socketPath)
{
    (void)appGroupIdentifier; // the helper, not a shared container, holds the profile here
    auto& b = binding();
    if (b.manager) {
        return; // bound once
    }
    b.extensionIdentifier = openvpnPackettunnelIdentifier;
    b.socketPath = socketPath;
    b.manager = new VPNManager(socketPath);
    b.manager->connectToHelper();
}

VPNManager& VPNManager::shared()
{
    auto& b = binding();
    if (!b.manager) {
        b.manager = new VPNManager(QString());
    }
    return *b.manager;
}

QString VPNManager::defaultSocketPath(const QString& extensionIdentifier)
{
    return QStringLiteral("/run/%1/tunnel.sock").arg(extensionIdentifier);
}

QString VPNManager::boundExtensionIdentifier()
{
    return binding().extensionIdentifier;
}

QString VPNManager::boundSocketPath()
{
    return binding().socketPath;
}

void VPNManager::connectToHelper()
{
    m_client->keepConnected();
    m_client->ensureRegistered([this](common::Result<ipc::RegisteredReply> r) {
        if (!r) {
            log(r.error().message);
        }
    });
}

void VPNManager::configureVPN(const std::optional<QByteArray>& openVPNConfiguration, const QString& deviceID,
                              const QString& tokenInfo, std::function<void(ConfigureOutcome)> callback)
{
    ipc::ConfigureRequest request;
    request.config = QString::fromUtf8(openVPNConfiguration.value_or(QByteArray()));
    request.username = QString::fromUtf8(m_credentials.username);
    request.password = QString::fromUtf8(m_credentials.password);
    request.deviceId = deviceID;
    request.tokenInfo = tokenInfo;
    m_client->request(std::move(request), [this, callback = std::move(callback)](common::Result<ipc::HelperMessage> r) {
        using Status = ConfigureOutcome::Status;
        if (!r) {
            log(r.error().message);
            callback(ConfigureOutcome{Status::Unreachable, r.error().message});
            return;
        }
        const auto* reply = std::get_if<ipc::Reply>(&*r);
        if (!reply || !reply->ok) {
            const QString why = reply && reply->error
                                    ? reply->error->localizedDescription
                                    : QStringLiteral("the packet-tunnel helper did not store the profile");
            log(why);
            // A refusal is about what was sent; any other failure is the helper's own storage.
            const bool refused =
                reply && reply->error &&
                reply->error->code == static_cast<std::int64_t>(ipc::TunnelErrorCode::ConfigurationRefused);
            callback(ConfigureOutcome{refused ? Status::Refused : Status::NotStored, why});
            return;
        }
        if (m_delegate) {
            m_delegate->VpnManagerProfileSaved();
        }
        callback(ConfigureOutcome{});
    });
}

void VPNManager::connectVPN(std::function<void(std::optional<QString>)> callback)
{
    m_stopRequested = false;
    m_helperStopTold = false;
    m_wasConnected = false;
    m_client->request(ipc::ConnectRequest{}, [callback = std::move(callback)](common::Result<ipc::HelperMessage> r) {
        if (!r) {
            callback(r.error().message);
            return;
        }
        const auto* reply = std::get_if<ipc::Reply>(&*r);
        if (!reply) {
            callback(QStringLiteral("the packet-tunnel helper gave no answer to the start request"));
        } else if (!reply->ok) {
            callback(reply->error ? std::optional<QString>(reply->error->localizedDescription) : std::nullopt);
        }
    });
}

void VPNManager::disconnectVPN(std::function<void()> callback)
{
    m_stopRequested = true;
    m_wasConnected = false; // its end was asked for
    m_client->request(ipc::DisconnectRequest{}, [callback = std::move(callback)](common::Result<ipc::HelperMessage>) {
        if (callback) {
            callback();
        }
    });
}

void VPNManager::fetchLastDisconnectError(std::function<void(common::Result<ipc::LastDisconnectErrorReply>)> done)
{
    m_client->request(ipc::LastDisconnectErrorRequest{},
                      [done = std::move(done)](common::Result<ipc::HelperMessage> r) {
                          if (!r) {
                              done(common::failure(r.error()));
                              return;
                          }
                          if (const auto* reply = std::get_if<ipc::LastDisconnectErrorReply>(&*r)) {
                              done(*reply);
                              return;
                          }
                          done(common::failure(common::ErrorKind::Unexpected,
                                               QStringLiteral("the packet-tunnel helper gave a wrong answer")));
                      });
}

void VPNManager::onPush(const ipc::HelperMessage& message)
{
    if (const auto* status = std::get_if<ipc::StatusEvent>(&message)) {
        setStatus(vpnStatusFromRaw(status->status).value_or(VPNStatus::invalid));
    } else if (const auto* failed = std::get_if<ipc::FailureEvent>(&message)) {
        if (failed->error.domain == QLatin1String(ipc::kProfileErrorDomain)) {
            return; // the user's IKEv2 connection's: the profile store tells it
        }
        if (isHelperStopping(failed->error)) {
            // The helper shuts down and takes the tunnel with it: told now, not again when its
            // connection ends. Without a tunnel up or on its way, it is the user's IKEv2
            // connection that goes (the profile store tells that).
            if (tunnelIsUp() && !m_stopRequested && !m_helperStopTold) {
                tellHelperStopped(failed->error);
            }
        } else {
            // The tunnel that was up ended by itself: the user is told it ended, once.
            const bool ended = isTunnelEnd(failed->error) && std::exchange(m_wasConnected, false);
            if (m_delegate) {
                m_delegate->VpnManagerConnectionFailed(failed->error, failed->error.localizedDescription);
            }
            if (ended && m_delegate) {
                // One that could not be made again in its time: its server did not answer.
                const bool silent =
                    failed->error.underlying && failed->error.underlying->code == ipc::kCauseServerNotAnswering;
                m_delegate->VpnManagerNotice(silent ? TunnelNotice::ServerNotAnswering : TunnelNotice::TunnelEnded);
            }
        }
    } else if (const auto* notice = std::get_if<ipc::NoticeEvent>(&message)) {
        // Without a tunnel up or on its way, the notice is of the user's IKEv2 connection (the
        // profile store tells it). A newer helper may tell what this program has no words for: it
        // goes to the log only.
        if (!tunnelIsUp()) {
            return;
        }
        if (const auto known = noticeFromId(notice->id)) {
            if (m_delegate) {
                m_delegate->VpnManagerNotice(*known);
            }
        } else {
            log(QStringLiteral("the packet-tunnel helper sent a notice this program does not know: %1")
                    .arg(notice->id.left(64)));
        }
    }
    // Log lines are for the IPC connection's partner (AppCommunication).
}

bool VPNManager::tunnelIsUp() const
{
    return m_status && isUp(*m_status);
}

void VPNManager::tellHelperStopped(const TunnelError& error)
{
    m_helperStopTold = true;
    if (m_delegate) {
        m_delegate->VpnManagerConnectionFailed(error, error.localizedDescription);
        m_delegate->VpnManagerNotice(TunnelNotice::HelperStopped);
    }
}

void VPNManager::setStatus(VPNStatus status)
{
    if (m_status == status) {
        return;
    }
    const bool wasUp = tunnelIsUp();
    m_status = status;
    if (status == VPNStatus::disconnected) {
        m_stopRequested = false; // carried out
    }
    if (status == VPNStatus::connected) {
        m_wasConnected = true;
    } else if (isUp(status) && !wasUp) {
        m_wasConnected = false; // a tunnel started anew (by another of the user's clients)
    }
    if (m_delegate) {
        if (status == VPNStatus::connected) {
            m_delegate->VpnManagerConnected();
        } else if (status == VPNStatus::disconnected) {
            m_delegate->VpnManagerDisconnected();
        }
    }
    if (m_onVPNStatusChange) {
        // A copy: the handler may replace itself.
        auto handler = m_onVPNStatusChange;
        handler(status);
    }
}

void VPNManager::log(const QString& line)
{
    if (m_delegate) {
        m_delegate->VpnManagerLogs(line);
    }
}

} // namespace tanvex::platform::tunnel
