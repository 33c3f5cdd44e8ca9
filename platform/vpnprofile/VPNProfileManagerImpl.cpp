#include "platform/vpnprofile/VPNProfileManagerImpl.h"

#include "platform/tunnel/HelperClient.h"

#include <QLoggingCategory>

namespace tanvex::platform::vpnprofile {

Q_LOGGING_CATEGORY(lcProfiles, "tanvex.platform.vpnprofile")

namespace ipc = tunnel::ipc;

namespace {
VPNProfileError makeError(VPNProfileErrorCode code, QString why)
{
    return VPNProfileError{static_cast<std::int64_t>(code), std::move(why)};
}

// A request that never got an answer from the helper: it could not be reached, or its connection
// was lost before it answered.
VPNProfileError unreachable(std::int64_t code, const common::Error& why)
{
    return VPNProfileError{code, why.message, VPNProfileErrorCause::helperUnreachable};
}

ipc::VpnProfileRecord toRecord(const VPNProfile& p)
{
    ipc::VpnProfileRecord r;
    r.enabled = p.enabled;
    r.onDemandEnabled = p.onDemandEnabled;
    r.onDemandConnectRules = static_cast<std::int64_t>(p.onDemandRules.size());
    r.localizedDescription = p.localizedDescription;
    r.hasProtocol = p.protocolConfiguration.has_value();
    if (p.protocolConfiguration && p.protocolConfiguration->ikev2) {
        const auto& k = *p.protocolConfiguration->ikev2;
        r.ikev2 = ipc::Ikev2ProtocolRecord{k.serverAddress,
                                           k.remoteIdentifier,
                                           k.username,
                                           QString::fromLatin1(k.passwordReference.value_or(QByteArray()).toBase64()),
                                           k.authenticationMethod,
                                           k.disconnectOnSleep,
                                           k.useExtendedAuthentication,
                                           k.disableRedirect};
    }
    return r;
}

VPNProfile fromRecord(const ipc::VpnProfileRecord& r)
{
    VPNProfile p;
    p.enabled = r.enabled;
    p.onDemandEnabled = r.onDemandEnabled;
    p.onDemandRules.resize(
        static_cast<std::size_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(r.onDemandConnectRules, 16))));
    p.localizedDescription = r.localizedDescription;
    if (r.hasProtocol) {
        p.protocolConfiguration = VPNProtocolConfiguration{};
        if (r.ikev2) {
            const auto& k = *r.ikev2;
            p.protocolConfiguration->ikev2 =
                VPNProtocolIKEv2{k.serverAddress,
                                 k.remoteIdentifier,
                                 k.username,
                                 k.passwordReference.isEmpty() ? std::nullopt
                                                               : std::optional<QByteArray>(QByteArray::fromBase64(
                                                                     k.passwordReference.toLatin1())),
                                 k.authenticationMethod,
                                 k.disconnectOnSleep,
                                 k.useExtendedAuthentication,
                                 k.disableRedirect};
        }
    }
    return p;
}

// A connection that is up or on its way up.
bool isUp(VPNStatus status)
{
    return status == VPNStatus::connecting || status == VPNStatus::connected || status == VPNStatus::reasserting;
}

bool isHelperStopping(const ipc::TunnelError& error)
{
    return error.domain == QLatin1String(ipc::kTunnelErrorDomain) &&
           error.code == static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping);
}

// What a failure of the connection that was up tells the user: why it ended, by the cause's code
// (the words are the helper's, for the log); none for a cause this program has no words for.
std::optional<TunnelNotice> endOf(const ipc::TunnelError& error)
{
    if (error.domain != QLatin1String(ipc::kProfileErrorDomain) || !error.underlying ||
        error.underlying->domain != QLatin1String(ipc::kProfileCauseDomain)) {
        return std::nullopt;
    }
    switch (static_cast<ipc::ProfileCauseCode>(error.underlying->code)) {
    case ipc::ProfileCauseCode::CharonUnavailable: return TunnelNotice::CharonStopped;
    case ipc::ProfileCauseCode::ServerNotAnswering: return TunnelNotice::ServerNotAnswering;
    }
    return std::nullopt;
}

std::optional<VPNProfileError> errorOf(const ipc::TunnelError& e)
{
    VPNProfileError error{e.code, e.localizedDescription};
    if (e.underlying && e.underlying->domain == QLatin1StringView(ipc::kProfileCauseDomain) &&
        e.underlying->code == static_cast<std::int64_t>(ipc::ProfileCauseCode::CharonUnavailable)) {
        error.cause = VPNProfileErrorCause::ikev2Unavailable;
    }
    return error;
}
} // namespace

bool lacksIkev2(const VPNProfileError& error)
{
    return error.code == static_cast<std::int64_t>(VPNProfileErrorCode::connectionFailed) &&
           error.cause == VPNProfileErrorCause::ikev2Unavailable;
}

bool helperUnreachable(const VPNProfileError& error)
{
    return error.cause == VPNProfileErrorCause::helperUnreachable;
}

VPNProfileManagerImpl::VPNProfileManagerImpl(QString socketPath, std::shared_ptr<KeychainPasswordSource> keychain)
    : m_client(std::make_unique<tunnel::HelperClient>(std::move(socketPath))), m_keychain(std::move(keychain))
{
    m_client->setRegisteredHandler([this](const ipc::RegisteredReply& reply) {
        setStatus(tunnel::vpnStatusFromRaw(reply.profileStatus).value_or(VPNStatus::invalid));
    });
    m_client->setPushHandler([this](const ipc::HelperMessage& message) { onPush(message); });
    m_client->setLostHandler([this](const common::Error& error) {
        // The connection ends when the helper does (killed, shut down): the helper's connection in
        // charon went with it (its watch takes it out), and unless it was asked to go the user is
        // told why.
        const bool ended = isUp(m_status) && !m_stopRequested && !m_helperStopTold;
        // Nothing is known about a connection of a helper we cannot reach.
        setStatus(VPNStatus::invalid);
        if (ended) {
            tellHelperStopped(error.message);
        }
    });
    m_client->keepConnected(); // the status follows the helper, also one that comes back
}

VPNProfileManagerImpl::~VPNProfileManagerImpl()
{
    *m_alive = false;
}

void VPNProfileManagerImpl::onPush(const ipc::HelperMessage& message)
{
    if (const auto* s = std::get_if<ipc::ProfileStatusEvent>(&message)) {
        setStatus(tunnel::vpnStatusFromRaw(s->status).value_or(VPNStatus::invalid));
        return;
    }
    // A notice or failure is of the user's tunnel: this connection's while it is up or on its way,
    // else the OpenVPN tunnel's, which the VPN manager tells.
    if (!isUp(m_status)) {
        return;
    }
    if (const auto* failed = std::get_if<ipc::FailureEvent>(&message)) {
        const bool quiet = m_stopRequested || m_helperStopTold; // the stop was asked for, or told
        if (isHelperStopping(failed->error)) {
            if (!quiet) {
                // The helper shuts down and takes the connection with it: told now, not again when
                // its connection ends.
                tellHelperStopped(failed->error.localizedDescription);
            }
        } else if (const auto ended = endOf(failed->error); ended && !quiet) {
            // The connection ended by itself (the helper tells it before its status says so).
            qCWarning(lcProfiles).noquote() << "the IKEv2 connection ended:" << failed->error.localizedDescription;
            tell(*ended);
        }
    } else if (const auto* notice = std::get_if<ipc::NoticeEvent>(&message)) {
        // A newer helper may tell what this program has no words for: it goes to the log only.
        if (const auto known = tunnel::noticeFromId(notice->id)) {
            tell(*known);
        } else {
            qCWarning(lcProfiles).noquote()
                << "the packet-tunnel helper sent a notice this program does not know:" << notice->id.left(64);
        }
    }
}

void VPNProfileManagerImpl::tellHelperStopped(const QString& why)
{
    m_helperStopTold = true;
    qCWarning(lcProfiles).noquote() << "the IKEv2 connection ended because the packet-tunnel helper stopped:" << why;
    tell(TunnelNotice::HelperStopped);
}

void VPNProfileManagerImpl::tell(TunnelNotice notice)
{
    auto observers = m_noticeObservers; // an observer may remove itself
    for (auto& [id, observer] : observers) {
        observer(notice);
    }
}

void VPNProfileManagerImpl::setStatus(VPNStatus status)
{
    if (status == m_status) {
        return;
    }
    m_status = status;
    if (status == VPNStatus::disconnected) {
        m_stopRequested = false; // carried out
    }
    auto observers = m_observers; // an observer may remove itself
    for (auto& [id, observer] : observers) {
        observer();
    }
}

int VPNProfileManagerImpl::addStatusObserver(std::function<void()> observer)
{
    const int id = m_nextObserver++;
    m_observers.emplace(id, std::move(observer));
    return id;
}

void VPNProfileManagerImpl::removeStatusObserver(int id)
{
    m_observers.erase(id);
}

int VPNProfileManagerImpl::addNoticeObserver(std::function<void(TunnelNotice)> observer)
{
    const int id = m_nextObserver++;
    m_noticeObservers.emplace(id, std::move(observer));
    return id;
}

void VPNProfileManagerImpl::removeNoticeObserver(int id)
{
    m_noticeObservers.erase(id);
}

void VPNProfileManagerImpl::simple(ipc::ClientMessage message, std::int64_t transportCode, Completion completion)
{
    m_client->request(std::move(message), [transportCode,
                                           completion = std::move(completion)](common::Result<ipc::HelperMessage> r) {
        if (!r) {
            completion(unreachable(transportCode, r.error()));
            return;
        }
        const auto* reply = std::get_if<ipc::Reply>(&*r);
        if (!reply) {
            completion(VPNProfileError{transportCode, QStringLiteral("the packet-tunnel helper gave a wrong answer")});
        } else if (!reply->ok) {
            completion(reply->error
                           ? errorOf(*reply->error)
                           : VPNProfileError{transportCode, QStringLiteral("the packet-tunnel helper refused")});
        } else {
            completion(std::nullopt);
        }
    });
}

void VPNProfileManagerImpl::loadFromPreferences(Completion completion)
{
    m_client->request(ipc::ProfileLoadRequest{}, [this, completion = std::move(completion)](
                                                     common::Result<ipc::HelperMessage> r) {
        if (!r) {
            completion(
                unreachable(static_cast<std::int64_t>(VPNProfileErrorCode::configurationReadWriteFailed), r.error()));
            return;
        }
        const auto* reply = std::get_if<ipc::ProfileReply>(&*r);
        if (!reply) {
            const auto* refused = std::get_if<ipc::Reply>(&*r);
            completion(refused && refused->error
                           ? errorOf(*refused->error)
                           : makeError(VPNProfileErrorCode::configurationReadWriteFailed,
                                       QStringLiteral("the packet-tunnel helper gave a wrong answer")));
            return;
        }
        if (reply->error) {
            completion(errorOf(*reply->error));
            return;
        }
        m_profile = reply->profile ? fromRecord(*reply->profile) : VPNProfile{};
        completion(std::nullopt);
    });
}

void VPNProfileManagerImpl::saveToPreferences(Completion completion)
{
    simple(ipc::ProfileSaveRequest{toRecord(m_profile)},
           static_cast<std::int64_t>(VPNProfileErrorCode::configurationReadWriteFailed), std::move(completion));
}

void VPNProfileManagerImpl::removeFromPreferences(Completion completion)
{
    simple(ipc::ProfileRemoveRequest{}, static_cast<std::int64_t>(VPNProfileErrorCode::configurationReadWriteFailed),
           std::move(completion));
}

void VPNProfileManagerImpl::startVPNTunnel(Completion completion)
{
    m_stopRequested = false;
    m_helperStopTold = false;
    // Why a start was refused goes to the log as well: the connect goes on to the next server, and
    // the error's text reaches no one there.
    completion = [told = std::move(completion)](std::optional<VPNProfileError> error) {
        if (error) {
            qCWarning(lcProfiles).noquote() << "the IKEv2 connection was not started:" << error->localizedDescription;
        }
        told(std::move(error));
    };
    const auto& config = m_profile.protocolConfiguration;
    if (!config || !config->ikev2) {
        // Ask the helper anyway so the answer comes from the stored profile, not a guess here.
        simple(ipc::ProfileStartRequest{}, static_cast<std::int64_t>(VPNProfileErrorCode::connectionFailed),
               std::move(completion));
        return;
    }
    const auto reference = config->ikev2->passwordReference;
    auto send = [this, alive = m_alive, completion](QByteArray secret) mutable {
        if (!*alive) {
            return;
        }
        simple(ipc::ProfileStartRequest{QString::fromUtf8(secret)},
               static_cast<std::int64_t>(VPNProfileErrorCode::connectionFailed), std::move(completion));
    };
    if (!reference || !m_keychain) {
        send(QByteArray());
        return;
    }
    m_keychain->readPassword(*reference, [send, completion](common::Result<QByteArray> secret) mutable {
        if (!secret) {
            completion(makeError(VPNProfileErrorCode::connectionFailed,
                                 QStringLiteral("the IKEv2 secret cannot be read from the keychain: %1")
                                     .arg(secret.error().message)));
            return;
        }
        send(std::move(*secret));
    });
}

void VPNProfileManagerImpl::stopVPNTunnel()
{
    m_stopRequested = true;
    m_client->request(ipc::ProfileStopRequest{}, {});
}

} // namespace tanvex::platform::vpnprofile
