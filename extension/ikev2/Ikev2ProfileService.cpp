#include "extension/ikev2/Ikev2ProfileService.h"

#include "extension/network/RouteTable.h"

#include "common/core/utils/files/WholeWrites.h"

#include "extension/PeerPolicy.h"
#include "platform/tunnel/Ikev2Identity.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

#include <linux/rtnetlink.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcIkev2, "tanvex.extension.ikev2")

namespace ipc = platform::tunnel::ipc;
using vici::Section;

namespace {
ipc::TunnelError profileError(ipc::ProfileErrorCode code, QString why,
                              std::optional<ipc::ProfileCauseCode> cause = std::nullopt)
{
    ipc::TunnelError e;
    e.domain = QString::fromLatin1(ipc::kProfileErrorDomain);
    e.code = static_cast<std::int64_t>(code);
    e.localizedDescription = why;
    if (cause) {
        e.underlying = ipc::TunnelErrorCause{QString::fromLatin1(ipc::kProfileCauseDomain),
                                             static_cast<std::int64_t>(*cause), std::move(why)};
    }
    return e;
}

ipc::Reply failed(ipc::ProfileErrorCode code, QString why, std::optional<ipc::ProfileCauseCode> cause = std::nullopt)
{
    return ipc::Reply{false, profileError(code, std::move(why), cause)};
}

constexpr auto kNoCharon = ipc::ProfileCauseCode::CharonUnavailable;
constexpr auto kNoServer = ipc::ProfileCauseCode::ServerNotAnswering;

// charon took the request and left it unanswered (it is stopped or hung), as ViciConnection tells.
bool unanswered(const common::Result<Section>& r)
{
    return !r && r.error().kind == common::ErrorKind::Timeout;
}

// Why a connection ends whose charon does not answer.
QString charonSilence(const QString& socketPath, const QString& why)
{
    return QStringLiteral("%1 at %2: it does not answer (%3)")
        .arg(QLatin1String(ipc::kCharonUnavailable), socketPath, why);
}

const QByteArray kName = Ikev2ProfileService::kConnectionName;

const QString kNoServerIdentity = QStringLiteral("the profile's remote identity names no particular server (it is "
                                                 "empty or a wildcard): it must be the server's host name");

// The EAP identity of our connection, which is also the one owner of its secret. charon hands an
// EAP secret to any connection whose local EAP identity, or whose server's identity, matches one
// of the secret's owners. The login as it is would match every connection that logs in with the
// same name the ordinary way, and a login such as "*@example.com" or "%any" would be a wildcard
// matching other logins too. As a key identifier of the login's bytes it matches only an identity
// given as that same key identifier, which nothing writes by chance; the server still receives the
// login's bytes, in the EAP identity and in the MSCHAPv2 name.
QByteArray eapIdentity(const QString& login)
{
    return "keyid:#" + login.toUtf8().toHex();
}

// Whether a name in charon is one of ours: the connection, its IKE SA and its secret, or one of
// its authorities.
bool isOurs(const QByteArray& name)
{
    return name == kName || name.startsWith(kName + '-');
}

// The names of ours in the list `key` of a charon answer; none when charon did not answer.
QList<QByteArray> oursIn(const common::Result<Section>& answer, const QByteArray& key)
{
    QList<QByteArray> out;
    if (const auto* names = answer ? answer->items(key) : nullptr) {
        for (const QByteArray& name : *names) {
            if (isOurs(name)) {
                out << name;
            }
        }
    }
    return out;
}

// A server that stops answering is noticed: when nothing came from it for the delay, charon asks
// it whether it is there (and gives up on it after its retransmissions). Connecting again counts
// as the first connect did: a few rounds of retransmissions, then charon gives up.
void addDeadPeerDetection(Section& conn)
{
    conn.set("dpd_delay", QByteArray::number(Ikev2ProfileService::kDeadPeerDelaySeconds) + "s")
        .set("keyingtries", QByteArray::number(Ikev2ProfileService::kReconnectRounds));
}

// The tunnel comes back by itself: charon connects again under a new IKE SA when the server is
// found dead, and when the server closes the tunnel.
void addReconnection(Section& child)
{
    child.set("dpd_action", "restart").set("close_action", "start");
}

Section connectionDefinition(const ipc::Ikev2ProtocolRecord& p, const std::vector<TrustedAuthority>& authorities)
{
    Section local;
    local.set("auth", "eap").set("eap_id", eapIdentity(p.username));
    Section remote;
    remote.set("auth", "pubkey").set("id", p.remoteIdentifier.toUtf8());
    // Only a chain that ends at one of our authorities passes, whatever else charon trusts; a
    // match of any one of them is enough.
    for (const auto& authority : authorities) {
        remote.set("ca_id", "keyid:#" + authority.keyId.toHex());
    }
    Section child;
    child.list("remote_ts", {"0.0.0.0/0", "::/0"}).set("start_action", "none");
    addReconnection(child);
    Section children;
    children.section(kName, child);
    Section conn;
    conn.set("version", "2")
        .list("remote_addrs", {p.serverAddress.toUtf8()})
        .list("vips", {"0.0.0.0", "::"})
        .section("local", local)
        .section("remote", remote)
        .section("children", children);
    addDeadPeerDetection(conn);
    Section message;
    message.section(kName, conn);
    return message;
}

QList<QByteArray> pemCertificates(const QByteArray& bundle)
{
    QList<QByteArray> out;
    static const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    static const QByteArray end = "-----END CERTIFICATE-----";
    qsizetype from = 0;
    while ((from = bundle.indexOf(begin, from)) >= 0) {
        const qsizetype stop = bundle.indexOf(end, from);
        if (stop < 0) {
            break;
        }
        out << bundle.mid(from, stop + end.size() - from);
        from = stop + end.size();
    }
    return out;
}

// The authority certificates of a PEM bundle, each with its key identifier: the SHA-1 of its
// subjectPublicKeyInfo, by which charon matches the end of a trust chain to it. Certificates
// that do not parse or are no authority are left out.
std::vector<TrustedAuthority> authoritiesOf(const QByteArray& bundle)
{
    std::vector<TrustedAuthority> out;
    for (const QByteArray& pem : pemCertificates(bundle)) {
        const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                            &BIO_free);
        const std::unique_ptr<X509, decltype(&X509_free)> cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr,
                                                                                       nullptr)
                                                                   : nullptr,
                                                               &X509_free);
        if (!cert || X509_check_ca(cert.get()) == 0) {
            continue;
        }
        unsigned char* der = nullptr;
        const int size = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &der);
        if (size <= 0) {
            continue;
        }
        const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(der,
                                                                             [](unsigned char* d) { OPENSSL_free(d); });
        out.push_back({pem, QCryptographicHash::hash(QByteArrayView(der, size), QCryptographicHash::Sha1)});
    }
    return out;
}

// Lets go of a connection, also from inside one of its own callbacks: none of them is called any
// more, and it is destroyed once the callback under way has returned.
void dropLater(std::shared_ptr<vici::ViciConnection> connection)
{
    if (connection) {
        connection->forget();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [keep = std::move(connection)]() {}, Qt::QueuedConnection);
    }
}

// The name of one of our authorities in charon.
QByteArray authorityName(std::size_t index)
{
    return kName + "-ca-" + QByteArray::number(qulonglong(index));
}
} // namespace

Ikev2ProfileService::Ikev2ProfileService(const TunnelProfileStore& store, QString viciSocketPath, QString caBundlePath,
                                         RouteGuard::Settings routes, QString resolverFile)
    : m_store(store),
      m_viciSocketPath(std::move(viciSocketPath)),
      m_caBundlePath(std::move(caBundlePath)),
      m_network(routes.network),
      m_routes(kIkev2RouteMark, QStringLiteral("IKEv2"), std::move(routes)),
      m_clock(common::coroutines::clockPtr()),
      m_resolver(store.folder(), std::move(resolverFile))
{
    m_routes.setShortfallHandler([this](NetworkShortfall shortfall) {
        if (m_observer.shortfall) {
            m_observer.shortfall(shortfall);
        }
    });
}

Ikev2ProfileService::~Ikev2ProfileService()
{
    leaveReconnection();
    endLiveness();
    for (auto* timer : {&m_releaseRoutesTimer, &m_releaseRetry}) {
        if (*timer) {
            m_clock->cancelTimer(**timer);
        }
    }
}

std::int64_t Ikev2ProfileService::status(uid_t user) const
{
    if (m_active && (!m_owner || *m_owner == user)) {
        return m_activeStatus;
    }
    auto stored = m_store.loadIkev2Profile(user);
    return stored && stored->has_value() ? 1 : 0;
}

void Ikev2ProfileService::notifyStatus()
{
    if (m_observer.statusChanged) {
        m_observer.statusChanged();
    }
}

void Ikev2ProfileService::setStatus(std::int64_t status)
{
    changeStatus(m_active, status);
}

void Ikev2ProfileService::changeStatus(bool active, std::int64_t activeStatus)
{
    const bool changed = active != m_active || (active && activeStatus != m_activeStatus);
    m_active = active;
    m_activeStatus = activeStatus;
    if (changed) {
        notifyStatus();
    }
}

ipc::ProfileReply Ikev2ProfileService::load(uid_t user) const
{
    auto stored = m_store.loadIkev2Profile(user);
    if (!stored) {
        return ipc::ProfileReply{std::nullopt, profileError(ipc::ProfileErrorCode::ConfigurationReadWriteFailed,
                                                            stored.error().message)};
    }
    return ipc::ProfileReply{*stored, std::nullopt};
}

ipc::Reply Ikev2ProfileService::save(uid_t user, const ipc::VpnProfileRecord& profile)
{
    if (!profile.hasProtocol || !profile.ikev2) {
        return failed(ipc::ProfileErrorCode::ConfigurationInvalid,
                      QStringLiteral("the profile has no IKEv2 protocol configuration"));
    }
    if (profile.ikev2->serverAddress.trimmed().isEmpty()) {
        return failed(ipc::ProfileErrorCode::ConfigurationInvalid, QStringLiteral("the profile has no server address"));
    }
    if (!platform::tunnel::namesOneServer(profile.ikev2->remoteIdentifier)) {
        return failed(ipc::ProfileErrorCode::ConfigurationInvalid, kNoServerIdentity);
    }
    const std::int64_t before = status(user);
    if (auto saved = m_store.saveIkev2Profile(user, profile); !saved) {
        m_log->write(lcIkev2, QtWarningMsg, user, "an IKEv2 profile could not be stored",
                     QStringLiteral("cannot store the IKEv2 profile: %1").arg(saved.error().message));
        return failed(ipc::ProfileErrorCode::ConfigurationReadWriteFailed, saved.error().message);
    }
    if (status(user) != before) {
        notifyStatus();
    }
    return ipc::Reply{true, std::nullopt};
}

void Ikev2ProfileService::remove(uid_t user, std::function<void(ipc::Reply)> done)
{
    stop(user, [this, user, done = std::move(done)](ipc::Reply) {
        const std::int64_t before = status(user);
        if (auto removed = m_store.removeIkev2Profile(user); !removed) {
            m_log->write(lcIkev2, QtWarningMsg, user, "an IKEv2 profile could not be removed",
                         QStringLiteral("cannot remove the IKEv2 profile: %1").arg(removed.error().message));
            done(failed(ipc::ProfileErrorCode::ConfigurationReadWriteFailed, removed.error().message));
            return;
        }
        if (status(user) != before) {
            notifyStatus();
        }
        done(ipc::Reply{true, std::nullopt});
    });
}

void Ikev2ProfileService::start(uid_t user, const QByteArray& secret, std::function<void(ipc::Reply)> done)
{
    // A start that cannot begin says why in its answer and in the helper's log, counted against its
    // user (the connection that runs, if any, stays whose it is).
    auto refuse = [this, user, &done](ipc::ProfileErrorCode code, const QString& why,
                                      std::optional<ipc::ProfileCauseCode> cause = std::nullopt) {
        m_log->write(lcIkev2, QtWarningMsg, user, "IKEv2 was not started",
                     PeerLog::quoted(QStringLiteral("IKEv2 not started: %1").arg(why)));
        done(failed(code, why, cause));
    };
    if (m_releasing && m_charonSilent) {
        // It would wait for as long as charon does not answer.
        refuse(ipc::ProfileErrorCode::ConnectionFailed,
               charonSilence(m_viciSocketPath, QStringLiteral("the last connection is still in it")), kNoCharon);
        return;
    }
    if (m_releasing) {
        m_afterRelease.push_back([this, user, secret, done = std::move(done), peer = m_log->speaker()]() mutable {
            const auto speaking = m_log->speakingFor(peer);
            start(user, secret, std::move(done));
        });
        return;
    }
    if (m_active && m_owner != user) {
        refuse(ipc::ProfileErrorCode::ConnectionFailed, QString::fromLatin1(kAnotherUsersTunnel));
        return;
    }
    auto stored = m_store.loadIkev2Profile(user);
    if (!stored) {
        refuse(ipc::ProfileErrorCode::ConfigurationReadWriteFailed, stored.error().message);
        return;
    }
    if (!stored->has_value() || !(*stored)->ikev2) {
        refuse(ipc::ProfileErrorCode::ConfigurationInvalid, QStringLiteral("no IKEv2 profile is stored"));
        return;
    }
    const auto profile = **stored;
    if (!profile.enabled) {
        refuse(ipc::ProfileErrorCode::ConfigurationDisabled, QStringLiteral("the IKEv2 profile is disabled"));
        return;
    }
    if (!platform::tunnel::namesOneServer(profile.ikev2->remoteIdentifier)) {
        refuse(ipc::ProfileErrorCode::ConfigurationInvalid, kNoServerIdentity);
        return;
    }
    if (m_active) {
        refuse(ipc::ProfileErrorCode::ConnectionFailed, QStringLiteral("the IKEv2 connection is already running"));
        return;
    }
    if (!QFileInfo::exists(m_viciSocketPath)) {
        refuse(ipc::ProfileErrorCode::ConnectionFailed,
               QStringLiteral("%1: there is no VICI socket at %2; install strongswan-charon, strongswan-swanctl "
                              "and libcharon-extauth-plugins and start charon")
                   .arg(QLatin1String(ipc::kCharonUnavailable), m_viciSocketPath),
               kNoCharon);
        return;
    }
    QString noAuthorities;
    const std::vector<TrustedAuthority> authorities = readAuthorities(noAuthorities);
    if (authorities.empty()) {
        refuse(ipc::ProfileErrorCode::ConnectionFailed, noAuthorities);
        return;
    }
    // charon's resolve plugin writes the resolver file as the connection comes up: the network's
    // file is recorded first, so that every end (a killed helper's next start too) makes it the
    // network's again.
    m_resolver.record();
    m_owner = user;
    changeStatus(true, 2);
    if (m_connectionHandler) {
        m_connectionHandler(true);
    }
    watchEvents();
    const std::uint64_t attempt = ++m_attempt;
    auto* control = controlConnection();
    loadAuthorities(*control, authorities);
    const auto& ik = *profile.ikev2;
    Section shared;
    shared.set("id", kName).set("type", "EAP").set("data", secret).list("owners", {eapIdentity(ik.username)});
    m_startReply = std::move(done);
    // Whatever charon already took is taken back before the refusal is answered.
    auto abandon = [this, attempt](Refusal refusal) {
        if (attempt != m_attempt) {
            return; // abandoned or stopped already
        }
        note(QtWarningMsg, "charon refused the IKEv2 connection", refusal.why);
        release({}, std::move(refusal));
    };
    // A transport failure means charon is not there, and one it leaves unanswered that it is not
    // working; anything else is charon refusing.
    auto why = [this](const common::Error& e, const char* refused) {
        if (e.kind == common::ErrorKind::Timeout) {
            return Refusal{charonSilence(m_viciSocketPath, e.message), kNoCharon};
        }
        return e.kind == common::ErrorKind::Io
                   ? Refusal{QStringLiteral("%1 at %2: %3")
                                 .arg(QLatin1String(ipc::kCharonUnavailable), m_viciSocketPath, e.message),
                             kNoCharon}
                   : Refusal{QStringLiteral("%1: %2").arg(QLatin1String(refused), e.message), std::nullopt};
    };
    control->request("load-shared", shared, [abandon, why](common::Result<Section> r) {
        if (!r) {
            abandon(why(r.error(), "charon refused the EAP secret"));
        }
    });
    control->request("load-conn", connectionDefinition(ik, authorities),
                     [this, attempt, abandon, why](common::Result<Section> r) {
                         if (!r) {
                             abandon(why(r.error(), "charon refused the IKEv2 connection"));
                             return;
                         }
                         if (attempt != m_attempt) {
                             return; // abandoned or stopped meanwhile
                         }
                         if (m_startReply) {
                             std::exchange(m_startReply, {})(ipc::Reply{true, std::nullopt});
                         }
                         Section initiate;
                         initiate.set("child", kName)
                             .set("ike", kName)
                             .set("timeout", QByteArray::number(kInitiateLimitMs))
                             .set("init-limits", "no");
                         m_initiation = std::make_shared<vici::ViciConnection>(m_viciSocketPath);
                         m_initiation->request(
                             "initiate", initiate,
                             [this, attempt](common::Result<Section> r) {
                                 if (attempt != m_attempt) {
                                     return; // stopped meanwhile
                                 }
                                 if (r) {
                                     confirmUp(attempt);
                                     return;
                                 }
                                 const QString line =
                                     QStringLiteral("IKEv2 connection failed: %1").arg(r.error().message);
                                 note(QtWarningMsg, "the IKEv2 connection failed", line);
                                 if (m_observer.log) {
                                     m_observer.log(line);
                                 }
                                 release({});
                             },
                             kInitiateLimitMs + vici::ViciConnection::kAnswerLimitMs);
                     });
}

std::vector<TrustedAuthority> Ikev2ProfileService::readAuthorities(QString& why) const
{
    QFile bundle(m_caBundlePath);
    if (!bundle.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("there are no certificate authorities at %1 to check the IKEv2 server's certificate "
                             "against")
                  .arg(m_caBundlePath);
        return {};
    }
    auto authorities = authoritiesOf(bundle.readAll());
    if (authorities.empty()) {
        why = QStringLiteral("%1 holds no certificate authority to check the IKEv2 server's certificate against")
                  .arg(m_caBundlePath);
    }
    return authorities;
}

void Ikev2ProfileService::loadAuthorities(vici::ViciConnection& connection,
                                          const std::vector<TrustedAuthority>& authorities)
{
    // Loaded as named authorities of ours, so that a release finds every one of them again.
    for (std::size_t i = 0; i < authorities.size(); ++i) {
        const QByteArray name = authorityName(i);
        Section authority;
        authority.set("cacert", authorities[i].pem);
        Section message;
        message.section(name, authority);
        connection.request("load-authority", message, [this, name](common::Result<Section> r) {
            if (!r && r.error().kind != common::ErrorKind::Io && r.error().kind != common::ErrorKind::Timeout) {
                note(QtWarningMsg, "charon refused an authority",
                     QStringLiteral("charon refused the authority %1 - %2")
                         .arg(QString::fromLatin1(name), r.error().message));
            }
        });
    }
}

void Ikev2ProfileService::watchEvents()
{
    if (m_events) {
        return;
    }
    m_events = std::make_shared<vici::ViciConnection>(m_viciSocketPath);
    m_events->setEventHandler([this](const QByteArray& name, const Section& message) {
        if (!m_active || m_releasing || !message.sub(kName)) {
            return;
        }
        const bool up = message.value("up") == QByteArray("yes");
        if (name == "ike-rekey") {
            // Rekeyed in place (no "down" of the old one comes): the new IKE SA is the one up.
            const Section* renewed = message.sub(kName)->sub("new");
            if (const auto id = renewed ? renewed->value("uniqueid") : std::nullopt; id && m_upSa) {
                m_upSa = *id;
            }
        } else if (name == "list-sa") {
            rememberServer(*message.sub(kName));
            guardIpv6(*message.sub(kName));
        } else if (name == "child-updown" && up) {
            onTunnelUp(*message.sub(kName));
        } else if (name == "ike-updown" && !up) {
            const auto id = message.sub(kName)->value("uniqueid");
            if (m_upSa && id && *id != *m_upSa) {
                // An older IKE SA of ours, taken down after a new one took its place (charon
                // authenticates again making the new one before it breaks the old).
                note(QtInfoMsg, "an older IKE SA went down",
                     QStringLiteral("an older IKE SA of the IKEv2 connection went down; the tunnel stays"));
                return;
            }
            if (m_activeStatus == 3 || m_activeStatus == 4) {
                onConnectionDown(); // a tunnel that was up: charon connects it again
            } else {
                // Refused on its way up (a wrong password, the server's certificate): it ends here.
                note(QtInfoMsg, "the IKEv2 connection went down", QStringLiteral("the IKEv2 connection went down"));
                release({});
            }
        }
    });
    // charon gone (stopped, or restarted) holds no connection of ours any more.
    m_events->setClosedHandler([this](const QString& why) {
        dropLater(std::move(m_events));
        if (m_active && !m_releasing) {
            const QString lost =
                QStringLiteral("%1 at %2: %3").arg(QLatin1String(ipc::kCharonUnavailable), m_viciSocketPath, why);
            note(QtWarningMsg, "charon went away", lost);
            release({}, Refusal{lost, kNoCharon});
        }
    });
    m_events->registerEvent("ike-updown", [](common::Result<void>) {});
    m_events->registerEvent("child-updown", [](common::Result<void>) {});
    m_events->registerEvent("ike-rekey", [](common::Result<void>) {});
    m_events->registerEvent("list-sa", [](common::Result<void>) {});
}

void Ikev2ProfileService::confirmUp(std::uint64_t attempt)
{
    // charon lists the IKE SA (as "list-sa" events) before it answers the command on the same
    // connection: IPv6 is guarded before the status says connected.
    const auto connected = [this, attempt](common::Result<Section>) {
        if (attempt != m_attempt) {
            return;
        }
        for (const QString& server : std::as_const(m_serverHosts)) {
            routeServerAroundTunnel(server);
        }
        // The tunnel's routes are in charon's table, which the machine looks at first; the hold
        // (decided by the selectors charon listed) takes only what they no longer take, from the
        // moment charon takes them down.
        setStatus(3);
        watchServer(attempt);
    };
    if (!m_events) {
        connected({});
        return;
    }
    Section which;
    which.set("ike", kName);
    m_events->request("list-sas", which, connected);
}

void Ikev2ProfileService::onConnectionDown()
{
    if (m_reconnectingItself) {
        return; // the IKE SA the helper took down, or a new one of its own that failed: it goes on
    }
    // charon connects again by itself (dead peer or closed by the server).
    reconnect(Loss::CharonReconnects);
}

void Ikev2ProfileService::reconnect(Loss loss)
{
    note(QtInfoMsg, "the IKEv2 connection was lost",
         loss == Loss::CharonReconnects ? QStringLiteral("the IKEv2 connection went down; charon connects it again")
         : loss == Loss::ServerSilent   ? QStringLiteral("the IKEv2 server does not answer; connecting again")
                                        : QStringLiteral("charon does not answer; connecting again"));
    if (m_observer.log) {
        m_observer.log(QStringLiteral("IKEv2 connection lost; connecting again"));
    }
    m_charonUnanswered = loss == Loss::CharonSilent;
    m_upSa.reset();
    setStatus(4);
    // charon takes the tunnel's routes and policies down with the SA: until a new one is up the
    // machine's traffic goes nowhere rather than around the tunnel, the server excepted (held since
    // the tunnel was up, so that nothing slips out before charon tells).
    endLiveness();
    const std::uint64_t attempt = m_attempt;
    if (!m_reconnectDeadline) {
        m_reconnectSpentMs = 0;
        m_reconnectCountedAt = m_clock->monotonicMs();
        m_reconnectDeadline = m_clock->startTimer(std::min(kReconnectCountMs, m_reconnectLimitMs),
                                                  [this, attempt]() { countReconnectTime(attempt); });
    }
    if (loss != Loss::CharonReconnects) {
        m_reconnectingItself = true;
        endReconnection();
        initiateAgain(attempt);
        return;
    }
    // Whether charon is still at it shows in its IKE SAs: when none of ours is left (looked at
    // twice, a moment apart: an SA may be between two of charon's hands), it gave up, and the
    // connection ends as a failed one does.
    m_reconnectionMisses = 0;
    checkReconnection(attempt);
}

void Ikev2ProfileService::countReconnectTime(std::uint64_t attempt)
{
    m_reconnectDeadline.reset();
    if (attempt != m_attempt || !m_active || m_releasing || m_activeStatus != 4) {
        return;
    }
    // Time without a way to the server (no network at all) is no time the server had to answer.
    const qint64 now = m_clock->monotonicMs();
    if (hasPathToServer()) {
        m_reconnectSpentMs += now - m_reconnectCountedAt;
    }
    m_reconnectCountedAt = now;
    if (m_reconnectSpentMs >= m_reconnectLimitMs) {
        giveUp();
        return;
    }
    m_reconnectDeadline = m_clock->startTimer(std::min(kReconnectCountMs, m_reconnectLimitMs - m_reconnectSpentMs),
                                              [this, attempt]() { countReconnectTime(attempt); });
}

bool Ikev2ProfileService::hasPathToServer() const
{
    if (m_serverHosts.isEmpty()) {
        return true; // no server known to look for: the time counts
    }
    const std::optional<NetworkSnapshot> network = m_network ? m_network() : readNetwork();
    if (!network) {
        return true; // the network cannot be read: the time counts
    }
    return std::any_of(m_serverHosts.begin(), m_serverHosts.end(), [&](const QString& server) {
        return networkPathTo(QHostAddress(server), *network).has_value();
    });
}

void Ikev2ProfileService::giveUp()
{
    const QString why = m_charonUnanswered
                            ? QStringLiteral("the IKEv2 connection was lost and could not be made again: charon does "
                                             "not answer")
                            : QStringLiteral("the IKEv2 connection was lost and could not be made again: the server "
                                             "did not answer");
    note(QtWarningMsg, "the IKEv2 connection could not be made again", why);
    if (m_observer.log) {
        m_observer.log(why);
    }
    release({}, Refusal{why, m_charonUnanswered ? kNoCharon : kNoServer});
}

void Ikev2ProfileService::initiateAgain(std::uint64_t attempt)
{
    if (attempt != m_attempt || !m_active || m_releasing || m_activeStatus != 4) {
        return;
    }
    // The SA that waits on the server is taken down at once (the server is not asked), then a new
    // one is made; an initiation that fails is made again a moment later, until the attempt ends.
    Section terminate;
    terminate.set("ike", kName).set("force", "yes").set("timeout", QByteArray::number(kTerminateWaitMs));
    controlConnection()->request("terminate", terminate, [this, attempt](common::Result<Section> r) {
        if (attempt != m_attempt || !m_active || m_releasing || m_activeStatus != 4) {
            return;
        }
        m_charonUnanswered = unanswered(r);
        Section initiate;
        initiate.set("child", kName)
            .set("ike", kName)
            .set("timeout", QByteArray::number(kInitiateLimitMs))
            .set("init-limits", "no");
        dropLater(std::move(m_initiation));
        m_initiation = std::make_shared<vici::ViciConnection>(m_viciSocketPath);
        m_initiation->request(
            "initiate", initiate,
            [this, attempt](common::Result<Section> r) {
                if (r || attempt != m_attempt || m_activeStatus != 4) {
                    return; // up: charon tells it as it tells every child SA that comes up
                }
                m_charonUnanswered = unanswered(r);
                note(QtInfoMsg, "an IKEv2 initiation failed",
                     QStringLiteral("connecting again to the IKEv2 server failed: %1").arg(r.error().message));
                m_initiateRetry = m_clock->startTimer(kReconnectCheckMs, [this, attempt]() {
                    m_initiateRetry.reset();
                    initiateAgain(attempt);
                });
            },
            kInitiateLimitMs + vici::ViciConnection::kAnswerLimitMs);
    });
}

void Ikev2ProfileService::onTunnelUp(const Section& ikeSa)
{
    leaveReconnection();
    if (const auto id = ikeSa.value("uniqueid")) {
        m_upSa = *id;
    }
    rememberServer(ikeSa);
    guardIpv6(ikeSa);
    routeServerAroundTunnel(QString::fromLatin1(ikeSa.value("remote-host").value_or(QByteArray())));
    setStatus(3);
    watchServer(m_attempt);
}

void Ikev2ProfileService::watchServer(std::uint64_t attempt)
{
    if (!m_livenessTimer && !m_livenessProbe) {
        m_livenessTimer = m_clock->startTimer(kLivenessCheckMs, [this, attempt]() { checkLiveness(attempt); });
    }
}

void Ikev2ProfileService::checkLiveness(std::uint64_t attempt)
{
    m_livenessTimer.reset();
    auto probe = std::make_shared<vici::ViciConnection>(m_viciSocketPath);
    auto busy = std::make_shared<bool>(false);
    auto listed = std::make_shared<std::optional<Section>>();
    probe->setEventHandler([busy, listed](const QByteArray& name, const Section& message) {
        const Section* sa = name == "list-sa" ? message.sub(kName) : nullptr;
        const QList<QByteArray>* tasks = sa ? sa->items("tasks-active") : nullptr;
        *busy = *busy || (tasks && !tasks->isEmpty());
        if (sa) {
            *listed = *sa;
        }
    });
    probe->registerEvent("list-sa", [](common::Result<void>) {}, kUnansweredLimitMs);
    Section list;
    list.set("ike", kName).set("noblock", "yes");
    m_livenessProbe = probe;
    // charon itself may stop answering (stopped, hung): a look that it leaves unanswered as long as
    // the server may leave its requests means the tunnel is lost as a silent server's is.
    probe->request(
        "list-sas", list,
        [this, attempt, busy, listed, asked = probe.get()](common::Result<Section> r) {
            if (m_livenessProbe.get() == asked) {
                dropLater(std::move(m_livenessProbe)); // this call is its own: it goes once it has returned
            }
            if (attempt != m_attempt || !m_active || m_releasing || m_activeStatus != 3) {
                return;
            }
            if (unanswered(r)) {
                m_unansweredSince.reset();
                note(QtWarningMsg, "charon does not answer", r.error().message);
                reconnect(Loss::CharonSilent);
                return;
            }
            // A request of charon's to the server (dead peer detection, an address update, a
            // rekey) that stays unanswered: a server that answers does so in a moment.
            const qint64 now = m_clock->monotonicMs();
            if (r && *busy) {
                if (!m_unansweredSince) {
                    m_unansweredSince = now;
                } else if (now - *m_unansweredSince >= kUnansweredLimitMs) {
                    m_unansweredSince.reset();
                    reconnect(Loss::ServerSilent);
                    return;
                }
            } else if (r) {
                m_unansweredSince.reset();
            }
            if (r && *listed) {
                followServer(**listed);
            }
            m_livenessTimer = m_clock->startTimer(kLivenessCheckMs, [this, attempt]() { checkLiveness(attempt); });
        },
        kUnansweredLimitMs);
}

void Ikev2ProfileService::endLiveness()
{
    if (m_livenessTimer) {
        m_clock->cancelTimer(*m_livenessTimer);
        m_livenessTimer.reset();
    }
    if (m_livenessProbe) {
        dropLater(std::move(m_livenessProbe));
    }
    m_unansweredSince.reset();
}

void Ikev2ProfileService::routeServerAroundTunnel(const QString& server)
{
    // charon routes its own packets to the server around the tunnel ("throw" in its table), but it
    // may count such a route as its own when it is gone (after the tunnel's address moved): then
    // packets to the server go into the tunnel and nothing flows. One of the helper's takes its
    // place; every end takes it out.
    const QHostAddress host(server);
    if (host.isNull()) {
        return;
    }
    const std::optional<routes::Path> path = routes::pathTo(host);
    if (!path || path->table != kCharonRoutingTable) {
        return;
    }
    if (auto added = routes::addThrow(host, kCharonRoutingTable, kIkev2RouteMark); !added) {
        note(QtWarningMsg, "no route around the tunnel", added.error().message);
        return;
    }
    note(QtInfoMsg, "charon made no route around the tunnel",
         QStringLiteral("packets to the IKEv2 server went into the tunnel: the helper routes them around it"));
}

void Ikev2ProfileService::checkReconnection(std::uint64_t attempt)
{
    endReconnection();
    auto probe = std::make_shared<vici::ViciConnection>(m_viciSocketPath);
    auto found = std::make_shared<bool>(false);
    probe->setEventHandler([found](const QByteArray& name, const Section& message) {
        if (name == "list-sa" && message.sub(kName)) {
            *found = true;
        }
    });
    probe->registerEvent("list-sa", [](common::Result<void>) {});
    // An SA that charon is working on is listed once charon has let go of it.
    Section list;
    list.set("ike", kName);
    m_reconnectionProbe = probe;
    probe->request("list-sas", list, [this, attempt, found, asked = probe.get()](common::Result<Section> r) {
        if (m_reconnectionProbe.get() == asked) {
            dropLater(std::move(m_reconnectionProbe)); // this call is its own: it goes once it has returned
        }
        if (attempt != m_attempt || !m_active || m_releasing || m_activeStatus != 4) {
            return; // up again, stopped or released meanwhile
        }
        m_charonUnanswered = unanswered(r);
        m_reconnectionMisses = r && *found ? 0 : m_reconnectionMisses + 1;
        if (m_reconnectionMisses >= 2) {
            // charon gave up before the attempt's time is out: the helper goes on itself.
            note(QtInfoMsg, "charon gave up connecting again",
                 QStringLiteral("charon gave up connecting the IKEv2 connection again; the helper goes on"));
            m_reconnectingItself = true;
            initiateAgain(attempt);
            return;
        }
        m_reconnectionTimer = m_clock->startTimer(kReconnectCheckMs, [this, attempt]() {
            m_reconnectionTimer.reset();
            checkReconnection(attempt);
        });
    });
}

QString Ikev2ProfileService::serversPath() const
{
    return QDir(m_store.folder()).filePath(QStringLiteral("ikev2-servers.json"));
}

QSet<QString> Ikev2ProfileService::notedServers() const
{
    QSet<QString> servers;
    QFile noted(serversPath());
    if (noted.open(QIODevice::ReadOnly)) {
        for (const QJsonValue& server :
             QJsonDocument::fromJson(noted.read(1 << 16)).object().value(QStringLiteral("servers")).toArray()) {
            if (const QHostAddress host(server.toString()); !host.isNull()) {
                servers.insert(host.toString());
            }
        }
    }
    return servers;
}

void Ikev2ProfileService::noteServers(const QSet<QString>& servers)
{
    QJsonArray list;
    for (const QString& server : servers) {
        list.append(server);
    }
    const QJsonObject state{{QStringLiteral("servers"), list}};
    if (auto written = common::utils::writeWholeFile(serversPath(), QJsonDocument(state).toJson(QJsonDocument::Compact),
                                                     {.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                                                      .followLinks = false});
        !written) {
        note(QtWarningMsg, "the IKEv2 servers could not be noted", written.error().message);
    }
}

void Ikev2ProfileService::rememberServer(const Section& ikeSa)
{
    const QHostAddress host(QString::fromLatin1(ikeSa.value("remote-host").value_or(QByteArray())));
    if (host.isNull() || m_serverHosts.contains(host.toString())) {
        return;
    }
    m_serverHosts.insert(host.toString());
    // Kept beside the profiles too, with those an earlier release could not see to yet: the next
    // start of a helper that was killed takes out what charon left for them.
    noteServers(m_serverHosts | notedServers());
}

void Ikev2ProfileService::followServer(const Section& ikeSa)
{
    const QByteArray listed = ikeSa.value("remote-host").value_or(QByteArray());
    const QHostAddress host(QString::fromLatin1(listed));
    if (host.isNull() || host == m_server) {
        return;
    }
    note(QtInfoMsg, "the IKEv2 server moved",
         QStringLiteral("charon moved the connection to %1: the helper follows it").arg(host.toString()));
    rememberServer(ikeSa);
    m_server = host;
    m_routes.setServer(host);
    routeServerAroundTunnel(host.toString());
}

void Ikev2ProfileService::removeLeftRoutes(std::function<void(bool)> then)
{
    // charon puts a "throw" route to the server into its table beside the tunnel's routes, so that
    // its own packets to the server go around the tunnel; after the tunnel's address moved it
    // leaves that route behind when the SA goes. Taken out here unless another SA of charon's
    // (another program's) has the same server.
    const QSet<QString> servers = std::exchange(m_serverHosts, {}) | notedServers();
    // Lines of charon's left in the resolver file may be another SA's: charon's SAs tell.
    if (servers.isEmpty() && !m_resolver.holdsCharonsLines()) {
        QFile::remove(serversPath());
        then(false);
        return;
    }
    auto probe = std::make_shared<vici::ViciConnection>(m_viciSocketPath);
    struct Listed {
        QSet<QString> servers;
        bool any = false;
    };
    auto listed = std::make_shared<Listed>();
    probe->setEventHandler([listed](const QByteArray& name, const Section& message) {
        if (name != "list-sa") {
            return;
        }
        for (const auto& [ike, value] : message.entries) {
            const auto* sa = std::get_if<std::shared_ptr<Section>>(&value);
            if (sa && *sa) {
                const QHostAddress host(QString::fromLatin1((*sa)->value("remote-host").value_or(QByteArray())));
                listed->servers.insert(host.toString());
                listed->any = true;
            }
        }
    });
    probe->registerEvent("list-sa", [](common::Result<void>) {});
    probe->request("list-sas", {},
                   [this, servers, listed, probe, then = std::move(then)](common::Result<Section> r) mutable {
                       dropLater(std::move(probe)); // this call is its own: it goes once it has returned
                       // No charon at its socket (killed, not started again) holds no SA that could
                       // need the routes: they go now, not at a later release.
                       const bool noCharon = !r && r.error().code == vici::ViciConnection::kNoCharonThere;
                       if (!r && !noCharon) {
                           // charon could not say which of them another SA has: none is taken out,
                           // and they stay noted for the next release (a next run's too).
                           if (!servers.isEmpty()) {
                               note(QtWarningMsg, "the routes charon left were not looked at", r.error().message);
                               noteServers(servers);
                           }
                           then(true);
                           return;
                       }
                       for (const QString& server : servers) {
                           if (listed->servers.contains(server)) {
                               continue; // the route may be another SA's
                           }
                           const auto removed =
                               routes::removeThrowRoutes(QHostAddress(server), kCharonRoutingTable, RTPROT_STATIC);
                           if (!removed) {
                               note(QtWarningMsg, "a route charon left could not be taken out",
                                    removed.error().message);
                           }
                       }
                       QFile::remove(serversPath());
                       then(listed->any);
                   });
}

void Ikev2ProfileService::leaveReconnection()
{
    endReconnection();
    for (auto* timer : {&m_reconnectDeadline, &m_initiateRetry}) {
        if (*timer) {
            m_clock->cancelTimer(**timer);
            timer->reset();
        }
    }
    m_reconnectingItself = false;
}

void Ikev2ProfileService::endReconnection()
{
    if (m_reconnectionTimer) {
        m_clock->cancelTimer(*m_reconnectionTimer);
        m_reconnectionTimer.reset();
    }
    if (m_reconnectionProbe) {
        dropLater(std::move(m_reconnectionProbe));
    }
}

void Ikev2ProfileService::stop(std::optional<uid_t> user, std::function<void(ipc::Reply)> done)
{
    if (user && m_active && m_owner && *m_owner != *user) {
        // Another user's connection: this user has none to stop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done = std::move(done)]() { done(ipc::Reply{true, std::nullopt}); },
            Qt::QueuedConnection);
        return;
    }
    if (m_releasing && m_charonSilent) {
        // The helper's routes are out, and what charon holds of ours goes once it answers.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done = std::move(done)]() { done(ipc::Reply{true, std::nullopt}); },
            Qt::QueuedConnection);
        return;
    }
    if (m_releasing) {
        m_afterRelease.push_back([done = std::move(done)]() { done(ipc::Reply{true, std::nullopt}); });
        return;
    }
    if (m_active) {
        setStatus(5);
    }
    release([done = std::move(done)]() { done(ipc::Reply{true, std::nullopt}); });
}

void Ikev2ProfileService::clearLeftovers()
{
    m_routes.clear(); // a helper that was killed left its routes in place
    if (!m_releasing && !m_active) {
        release({});
    }
}

void Ikev2ProfileService::guardIpv6(const Section& ikeSa)
{
    std::vector<Prefix> remote;
    if (const Section* children = ikeSa.sub("child-sas")) {
        for (const auto& [name, value] : children->entries) {
            const auto* child = std::get_if<std::shared_ptr<Section>>(&value);
            const QList<QByteArray>* selectors = child && *child ? (*child)->items("remote-ts") : nullptr;
            for (const QByteArray& selector : selectors ? *selectors : QList<QByteArray>()) {
                if (const std::optional<Prefix> prefix = prefixFrom(QString::fromLatin1(selector))) {
                    remote.push_back(*prefix);
                }
            }
        }
    }
    if (const QHostAddress host(QString::fromLatin1(ikeSa.value("remote-host").value_or(QByteArray())));
        !host.isNull()) {
        m_server = host;
        m_routes.setServer(host);
    }
    // The selectors charon installed say whether the tunnel takes the machine's traffic: one that
    // takes IPv4's whole holds it from then until the connection ends (through every reconnection),
    // and IPv6's too, or IPv6 goes nowhere, also when the uplink has no IPv6 now, as it may get some
    // while the tunnel is up. One that takes less leaves the rest to the network, its server reached
    // on the network's path.
    const bool held = m_routes.held() || takesIpv4Internet(remote);
    m_routes.setHeld(held);
    m_routes.setIpv6Blocked(held && !takesIpv6Internet(remote));
    if (!held && !m_server.isNull()) {
        m_routes.keepServerRoute();
    }
}

void Ikev2ProfileService::note(QtMsgType type, std::string_view reason, const QString& line)
{
    m_log->write(lcIkev2, type, m_owner, reason, PeerLog::quoted(line));
}

vici::ViciConnection* Ikev2ProfileService::controlConnection()
{
    if (!m_control || m_control->isClosed()) {
        dropLater(std::move(m_control));
        m_control = std::make_shared<vici::ViciConnection>(m_viciSocketPath);
    }
    return m_control.get();
}

struct Ikev2ProfileService::Release {
    std::function<void()> then;
    Refusal refusal;
    // The connection was up (or connecting again) when the release began.
    bool wasUp = false;
    // What is told once was told (at charon's first silence, else at the end).
    bool told = false;
};

void Ikev2ProfileService::release(std::function<void()> then, Refusal refusal)
{
    m_releasing = true;
    ++m_attempt; // what the connection being released still waits for is no longer acted on
    leaveReconnection();
    endLiveness();
    dropLater(std::move(m_initiation));
    m_upSa.reset();
    auto release = std::make_shared<Release>();
    release->then = std::move(then);
    release->refusal = std::move(refusal);
    release->wasUp = m_active && (m_activeStatus == 3 || m_activeStatus == 4);
    // A charon that does not take the tunnel down keeps no one offline: a moment after the release
    // began the helper lets go of it, and the machine's traffic is the network's again.
    m_routesOut = false;
    m_releaseRoutesTimer = m_clock->startTimer(kReleaseRoutesMs, [this, release]() {
        m_releaseRoutesTimer.reset();
        if (!m_routesOut) {
            letGoOfCharon(*release);
        }
    });
    releaseFromCharon(release);
}

void Ikev2ProfileService::letGoOfCharon(Release& release)
{
    // The hold goes, and the main table comes before charon's own table (whose routes still lead
    // into the tunnel charon holds), until charon has taken the connection out: the machine's
    // traffic takes the network's routes, and the user is told the tunnel is down, and why. A start
    // meanwhile is refused as one without charon.
    if (!m_routesOut) {
        m_routes.letGo();
    }
    // The network's name servers with the network's routes; the record stays for the end that
    // comes once charon answers, which may still write the file as it takes the SA down.
    m_resolver.restore(false, true);
    if (!std::exchange(m_charonSilent, true)) {
        note(QtWarningMsg, "charon does not answer",
             QStringLiteral("charon has not taken the IKEv2 connection down: the helper lets go of it, and takes it "
                            "out of charon once charon answers"));
    }
    if (!release.told) {
        tellFailure(release);
        if (m_active) {
            setStatus(1);
        }
        tellReleased(release, Refusal{charonSilence(m_viciSocketPath, QStringLiteral("the connection was not taken out")),
                                      kNoCharon});
    }
}

void Ikev2ProfileService::takeRoutesOut()
{
    if (m_releaseRoutesTimer) {
        m_clock->cancelTimer(*std::exchange(m_releaseRoutesTimer, std::nullopt));
    }
    if (!std::exchange(m_routesOut, true)) {
        m_routes.clear();
        m_server.clear();
    }
}

void Ikev2ProfileService::releaseFromCharon(const std::shared_ptr<Release>& release)
{
    // Behind the loads of a start that is still under way, so that nothing it loads comes after.
    auto* control = controlConnection();
    struct Found {
        QList<QByteArray> connections;
        QList<QByteArray> secrets;
        bool unanswered = false; // charon left a request unanswered
    };
    auto found = std::make_shared<Found>();
    const auto heard = [found](const common::Result<Section>& r) {
        found->unanswered = found->unanswered || unanswered(r);
    };
    // charon holds nothing of ours now; what it left of our tunnel in its routing table goes too.
    auto finished = [this, release, found, heard](common::Result<Section> r) {
        heard(r);
        if (found->unanswered) {
            releaseUnanswered(release);
            return;
        }
        removeLeftRoutes(
            [this, release](bool charonMayNeedItsLines) { finishRelease(release, charonMayNeedItsLines); });
    };
    control->request("get-conns", {}, [this, found, heard](common::Result<Section> r) {
        heard(r);
        found->connections = oursIn(r, "conns");
        if (!found->connections.isEmpty() && !m_active) {
            // Nobody's that this run knows of: everyone sees it go.
            m_owner.reset();
            m_log->write(lcIkev2, QtInfoMsg, std::nullopt, "charon held a connection of an earlier run",
                         QStringLiteral("charon holds an IKEv2 connection of an earlier run: taking it out"),
                         PeerLog::Naming::AsIs);
            changeStatus(true, 5);
        }
    });
    // Every IKE SA of ours, up or on its way. The server is told, but a server that does not
    // answer at once (it may be gone) is not waited for: charon drops the SA, with its routes and
    // policies, before it answers, and the tunnel is down when the stop is answered.
    Section terminate;
    terminate.set("ike", kName).set("force", "yes").set("timeout", QByteArray::number(kTerminateWaitMs));
    control->request("terminate", terminate, [this, heard](common::Result<Section> r) {
        heard(r);
        if (!unanswered(r)) {
            takeRoutesOut(); // the tunnel is down (or charon is gone, and it with it)
        }
    });
    control->request("get-shared", {}, [found, heard](common::Result<Section> r) {
        heard(r);
        found->secrets = oursIn(r, "keys");
    });
    // Called by the control connection, which lives as long as this service does.
    control->request("get-authorities", {}, [control, found, heard, finished](common::Result<Section> r) mutable {
        heard(r);
        std::vector<std::pair<QByteArray, Section>> steps;
        for (const QByteArray& id : found->secrets) {
            Section unload;
            unload.set("id", id);
            steps.emplace_back("unload-shared", unload);
        }
        for (const QByteArray& name : found->connections) {
            Section unload;
            unload.set("name", name);
            steps.emplace_back("unload-conn", unload);
        }
        for (const QByteArray& name : oursIn(r, "authorities")) {
            Section unload;
            unload.set("name", name);
            steps.emplace_back("unload-authority", unload);
        }
        if (steps.empty()) {
            finished(std::move(r));
            return;
        }
        // Charon answers in order: after the last answer nothing of ours is left in it.
        auto last = std::move(steps.back());
        steps.pop_back();
        for (auto& [command, message] : steps) {
            control->request(command, message, heard);
        }
        control->request(last.first, last.second, std::move(finished));
    });
}

void Ikev2ProfileService::releaseUnanswered(const std::shared_ptr<Release>& release)
{
    if (m_releaseRoutesTimer) {
        m_clock->cancelTimer(*std::exchange(m_releaseRoutesTimer, std::nullopt));
    }
    letGoOfCharon(*release);
    m_releaseRetry = m_clock->startTimer(kCharonRetryMs, [this, release]() {
        m_releaseRetry.reset();
        releaseFromCharon(release);
    });
}

void Ikev2ProfileService::finishRelease(const std::shared_ptr<Release>& release, bool charonMayNeedItsLines)
{
    m_releasing = false;
    m_charonSilent = false;
    // charon has taken its name servers out of the resolver file with the SA (a charon that was
    // killed never will): the file is the network's again.
    m_resolver.restore(charonMayNeedItsLines);
    if (m_connectionHandler) {
        m_connectionHandler(false);
    }
    takeRoutesOut();
    const bool told = release->told;
    if (!told) {
        tellFailure(*release);
    }
    changeStatus(false, m_activeStatus);
    if (!told) {
        tellReleased(*release,
                     Refusal{QStringLiteral("the IKEv2 connection was stopped before charon took it"), std::nullopt});
    }
}

void Ikev2ProfileService::tellFailure(const Release& release)
{
    // Before the status says it is down: the application takes it as that connection's.
    if (release.wasUp && release.refusal.cause && m_observer.failure) {
        m_observer.failure(
            profileError(ipc::ProfileErrorCode::ConnectionFailed, release.refusal.why, release.refusal.cause));
    }
}

void Ikev2ProfileService::tellReleased(Release& release, const Refusal& otherwise)
{
    release.told = true;
    if (m_startReply) {
        const Refusal& why = release.refusal.why.isEmpty() ? otherwise : release.refusal;
        std::exchange(m_startReply, {})(failed(ipc::ProfileErrorCode::ConnectionFailed, why.why, why.cause));
    }
    if (auto then = std::exchange(release.then, {})) {
        then();
    }
    for (auto& next : std::exchange(m_afterRelease, {})) {
        next();
    }
}

} // namespace tanvex::extension
