/*
 * Runs the helper's local socket: it takes connections from applications, decides by the peer's
 * user who is served, and passes their requests to the OpenVPN provider, the profile store and the
 * IKEv2 service. Bytes go from onReadyRead through a frame reader per client to handle, which
 * wants the register handshake before anything else. Status changes, log lines, failures and
 * notices come back through observers and are sent to registered clients by user id. m_clients is
 * the shared state: any send may drop a client, so code looks its socket up again before using it.
 * Nothing is accepted until startListener succeeds.
 */
#include "extension/IPCListener.h"

#include "extension/openvpn/ClientDirectiveAllowList.h"
#include "extension/ikev2/Ikev2ProfileService.h"
#include "extension/openvpn/ManagementLine.h"
#include "extension/openvpn/OpenVPNPacketTunnelProvider.h"
#include "extension/TunnelProfileStore.h"
#include "platform/tunnel/TunnelMessageCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>

#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcListener, "tanvex.extension.ipc")

namespace ipc = platform::tunnel::ipc;
using common::ErrorKind;

namespace {
// Builds a failed reply to a request. The error's domain stays at its default here; a refusal that
// belongs to the profile's error domain is built by hand in handle.
ipc::Reply refusedReply(ipc::TunnelErrorCode code, const QString& why)
{
    ipc::TunnelError e;
    e.code = static_cast<std::int64_t>(code);
    e.localizedDescription = why;
    return ipc::Reply{false, e};
}

// Frames a refusal under id 0. Requests are numbered from 1, so the peer can't take it for the
// answer to one of them, and it can be sent before any request was read.
QByteArray refusalFrame(const QString& why)
{
    return ipc::frameMessage(ipc::encodeMessage(ipc::HelperEnvelope{0, ipc::RefusedReply{why}}));
}

// Tells the peer why (as far as its socket takes it now) and closes the connection.
void refuseAndClose(int fd, const QByteArray& frame)
{
    // MSG_DONTWAIT keeps a peer with a full buffer from holding up the event loop. MSG_NOSIGNAL
    // makes a peer that has gone an ordinary error instead of a SIGPIPE, which would by default
    // end the whole helper.
    [[maybe_unused]] const auto sent =
        ::send(fd, frame.constData(), std::size_t(frame.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    // What the peer sent is read away first: left unread, it would make the close a reset that
    // could reach the peer before the refusal.
    char discard[4096];
    [[maybe_unused]] const auto read = ::recv(fd, discard, sizeof(discard), MSG_DONTWAIT);
    ::close(fd);
}

// EMFILE is the process's own descriptor limit, ENFILE the system's; the other two are a want of
// kernel memory. For these four acceptPending tries the spare descriptor before it pauses; for
// other lasting errors it pauses at once.
bool isOutOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// What the application is told of a shortfall of the tunnel's.
ipc::NoticeEvent noticeOf(NetworkShortfall shortfall)
{
    switch (shortfall) {
    case NetworkShortfall::NameServersNotSet:
        return ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeNameServersNotSet)};
    case NetworkShortfall::Ipv6NotBlocked: return ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeIpv6NotBlocked)};
    case NetworkShortfall::NameServersNotGiven:
        return ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeNameServersNotGiven)};
    case NetworkShortfall::HoldNotExclusive:
        return ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeHoldNotExclusive)};
    }
    // Reached only by a value outside the enumerators handled above. The function must still
    // return something, and the application then gets the IPv6 notice.
    return ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeIpv6NotBlocked)};
}

// Connections taken from the queue in one turn of the event loop. The clients already served are
// read and answered between turns, however fast others connect; the listener's notifier fires
// again for those still waiting.
constexpr int kAcceptsPerTurn = 8;
} // namespace

// Hooks the listener into both services but opens no socket; startListener does that. One PeerLog
// is shared with the provider and the IKEv2 service, so all three write to the same log limiter.
// `ikev2` may be null: profile requests are then answered as unavailable and the profile status is
// given as 0.
IPCListener::IPCListener(Settings settings, OpenVPNPacketTunnelProvider& provider, const TunnelProfileStore& store,
                         Ikev2ProfileService* ikev2, QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_provider(provider),
      m_store(store),
      m_ikev2(ikev2),
      m_log(std::make_shared<PeerLog>(m_settings.logIntervalMs)),
      m_clock(common::coroutines::clockPtr())
{
    m_provider.setObserver(providerObserver());
    m_provider.setPeerLog(m_log);
    if (m_ikev2) {
        m_ikev2->setObserver(ikev2Observer());
        m_ikev2->setPeerLog(m_log);
    }
}

// A tunnel is its user's: its lines (openvpn's may tell who uses it, and which of them held the
// credentials, though those are replaced whole), its failures and its notices reach that user's
// clients only, and each client hears the status as its own user sees it.
OpenVPNPacketTunnelProvider::Observer IPCListener::providerObserver()
{
    // The callbacks capture `this`, so the destructor has to take the observer back. The tunnel's
    // owner is asked for at each event and not once here, because the owner changes from one
    // tunnel to the next.
    OpenVPNPacketTunnelProvider::Observer observer;
    observer.statusChanged = [this]() { publishStatuses(); };
    observer.log = [this](const QString& line) { sendToUser(m_provider.tunnelOwner(), ipc::LogEvent{line}); };
    observer.failure = [this](const ipc::TunnelError& e) {
        sendToUser(m_provider.tunnelOwner(), ipc::FailureEvent{e});
    };
    observer.shortfall = [this](NetworkShortfall shortfall) {
        sendToUser(m_provider.tunnelOwner(), noticeOf(shortfall));
    };
    return observer;
}

// The counterpart of providerObserver for IKEv2. With no service or no owner the user is nullopt,
// and sendToUser then reaches nobody.
Ikev2ProfileService::Observer IPCListener::ikev2Observer()
{
    Ikev2ProfileService::Observer observer;
    observer.statusChanged = [this]() { publishStatuses(); };
    observer.log = [this](const QString& line) {
        sendToUser(m_ikev2 ? m_ikev2->owner() : std::nullopt, ipc::LogEvent{line});
    };
    observer.shortfall = [this](NetworkShortfall shortfall) {
        sendToUser(m_ikev2 ? m_ikev2->owner() : std::nullopt, noticeOf(shortfall));
    };
    observer.failure = [this](const ipc::TunnelError& e) {
        sendToUser(m_ikev2 ? m_ikev2->owner() : std::nullopt, ipc::FailureEvent{e});
    };
    return observer;
}

// Tells the owners of running tunnels that the helper goes down. It needs the clients still
// connected and the tunnels still owned, so it belongs before either is taken apart.
void IPCListener::tellStopping()
{
    ipc::TunnelError stopping;
    stopping.code = static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping);
    stopping.localizedDescription = QStringLiteral("The packet-tunnel helper shuts down: the tunnel ends with it");
    // Both owners are read before anything is sent. When user 1000 owns both, the comparison below
    // holds back a second copy of the same failure; when only an OpenVPN tunnel is up, the IKEv2
    // owner is nullopt and that send reaches nobody.
    const auto openVpnOwner = m_provider.tunnelOwner();
    const auto ikev2Owner = m_ikev2 && m_ikev2->isActive() ? m_ikev2->owner() : std::nullopt;
    sendToUser(openVpnOwner, ipc::FailureEvent{stopping});
    if (ikev2Owner != openVpnOwner) {
        sendToUser(ikev2Owner, ipc::FailureEvent{stopping});
    }
}

// The observers go first, since their callbacks point into this object and the services are held
// by reference or pointer and not owned here.
IPCListener::~IPCListener()
{
    m_provider.setObserver({});
    m_provider.setPeerLog({});
    if (m_ikev2) {
        m_ikev2->setObserver({});
        m_ikev2->setPeerLog({});
    }
    for (auto& [socket, client] : m_clients) {
        for (const auto& timer : {client.stallTimer, client.registerTimer}) {
            if (timer) {
                m_clock->cancelTimer(*timer);
            }
        }
        // The sockets are children of this object and are deleted by QObject's destructor, after
        // the members are gone. Cut off here, a `disconnected` signal at that point can't call
        // drop on a destroyed map.
        socket->disconnect(this);
    }
    closeListener();
}

// Undoes startListener as far as it got, and may be called at any time and more than once: each
// descriptor is set to -1 as it is closed, and the folder, timer and notifier are reset. Clients
// already admitted stay connected.
void IPCListener::closeListener()
{
    // The notifier goes before its descriptor is closed. Otherwise it would watch a closed number,
    // which the next open in the process may be given again.
    m_acceptNotifier.reset();
    if (m_acceptRetry) {
        m_clock->cancelTimer(*m_acceptRetry);
        m_acceptRetry.reset();
    }
    for (int* fd : {&m_listenFd, &m_spareFd}) {
        if (*fd >= 0) {
            ::close(std::exchange(*fd, -1));
        }
    }
    if (m_folder) {
        m_folder->remove(m_socketName, m_socketNode); // ours only: not one bound at its name since
        m_folder.reset();
    }
}

// Binds and listens at the configured path, replacing an earlier listener of this object. The
// members take over the socket and node only after the last step that can fail; until then the two
// scope guards own them. A failure therefore leaves neither a socket nor a node of this attempt
// behind.
common::Result<void> IPCListener::startListener()
{
    closeListener(); // an earlier start
    const QString path = m_settings.socketPath;
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    // Clients connect by the path: it must fit in a socket address.
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path)) || name.isEmpty()) {
        // On Linux sun_path has 108 bytes and the terminating NUL needs one of them, so a path of
        // 107 encoded bytes passes and one of 108 is refused. The encoded size is what counts: a
        // letter outside ASCII can take several bytes.
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("%1 is no usable socket path").arg(path));
    }
    // The folder is opened once and the steps below work through it, so that claim, bind, change
    // of owner and removal all concern the same folder even if the path comes to lead elsewhere.
    auto folder = SocketFolder::open(QFileInfo(path).absolutePath());
    if (!folder) {
        return common::failure(folder.error());
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot create a socket"));
    }
    // Declared before the claim and the node's guard, so on a failure it runs last: the node is
    // removed first, then the claim is let go, then the socket is closed. No other helper can
    // claim the name while the node of a failed start is still there.
    auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    // The node that bind creates takes the descriptor's mode, less the umask: it is 0660 from its
    // first moment, never open to others while its mode is being set.
    if (::fchmod(fd, 0660) != 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot set the mode of the socket for %1").arg(path));
    }
    // Until the socket listens, no other helper looks at the name: one that starts now finds this
    // one listening.
    const auto claim = folder->claim(name);
    if (!claim) {
        return common::failure(claim.error());
    }
    // A umask of 0117 takes away execute for owner and group and everything for others, so 0660
    // passes through whole. Under a common umask of 022 the node would become 0640, and the group
    // would lack the write permission that connecting needs. The umask belongs to the whole
    // process, so it is put back right after the bind, before its result is looked at.
    const mode_t previousUmask = ::umask(0117);
    auto bound = folder->bind(*claim, fd);
    ::umask(previousUmask);
    if (!bound) {
        return common::failure(bound.error());
    }
    // Removes the node by name and by the identity that bind returned, so one that somebody else
    // has put at the name since is left alone.
    auto removeNode = qScopeGuard([&] { folder->remove(name, *bound); });
    // The owner goes on the node, named in the folder checked above and never through a link. (The
    // descriptor's own owner is not the node's: fchown on it would change nothing here.)
    if (m_settings.socketOwner || m_settings.socketGroup) {
        // An id of -1 tells chown to leave that half as it is, so a user or a group can be set
        // alone. This comes before listen: nobody can connect until the node has its final owner.
        const uid_t owner = m_settings.socketOwner.value_or(static_cast<uid_t>(-1));
        const gid_t group = m_settings.socketGroup.value_or(static_cast<gid_t>(-1));
        if (::fchownat(folder->descriptor(), name.constData(), owner, group, AT_SYMLINK_NOFOLLOW) != 0) {
            return common::failure(ErrorKind::Io,
                                   QStringLiteral("cannot hand %1 to the allowed user and group").arg(path));
        }
    }
    if (::listen(fd, SOMAXCONN) != 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot listen at %1: %2")
                                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Held open for nothing but its number: when accept runs out of descriptors, closing this one
    // frees a slot for turning a connection away. A failed open is no reason to fail the start;
    // the spare is then -1, and pauseAccepting's timer tries to open it again.
    m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Made once: connections are turned away when descriptors and memory may be short.
    m_refusals.notAllowed = refusalFrame(QStringLiteral("this user may not use the packet-tunnel helper"));
    m_refusals.perUser = refusalFrame(QStringLiteral("this user has %1 connections to the packet-tunnel helper already")
                                          .arg(m_settings.maxConnectionsPerUser));
    m_refusals.inAll = refusalFrame(
        QStringLiteral("the packet-tunnel helper serves %1 connections already").arg(m_settings.maxConnections));
    m_refusals.noDescriptor =
        refusalFrame(QStringLiteral("the packet-tunnel helper has no descriptor free for another connection"));
    // From here on nothing can fail, so ownership passes from the guards to the members. The
    // node's guard refers to `folder`, so it has to be dismissed before the folder is moved out.
    removeNode.dismiss();
    closeSocket.dismiss(); // the listener owns it now
    m_listenFd = fd;
    m_folder = std::move(*folder);
    m_socketName = name;
    // Kept so that closeListener can tell this node from a later one at the same name.
    m_socketNode = *bound;
    m_acceptNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_acceptNotifier.get(), &QSocketNotifier::activated, this, &IPCListener::acceptPending);
    qCInfo(lcListener).noquote() << "listening at" << path;
    return {};
}

// Runs when the listening socket is readable, and directly from the retry timer. Each pass uses up
// one of the turn's accepts, also when it only meets a dead connection or turns one away, so the
// loop is bounded whatever accept returns.
void IPCListener::acceptPending()
{
    for (int taken = 0; taken < kAcceptsPerTurn && m_listenFd >= 0; ++taken) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            admit(fd);
            continue;
        }
        // Copied at once: the logging below makes calls of its own that may change errno.
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            return;
        }
        if (error == EINTR || error == ECONNABORTED || error == EPROTO) {
            continue; // that connection is gone already
        }
        warnPerUser(std::nullopt, "cannot accept a connection",
                    QStringLiteral("cannot accept a connection: %1 - turning connections away until it can again; "
                                   "the socket keeps listening")
                        .arg(QString::fromLocal8Bit(std::strerror(error))));
        // The notifier fires for as long as a connection waits. An error that doesn't take the
        // connection off the queue would wake the listener without end, so it is silenced for a
        // while.
        if (!isOutOfDescriptors(error)) {
            pauseAccepting();
            return;
        }
        switch (turnOneAwayWithTheSpare()) {
        // Leaves the switch only. The loop goes on to the next waiting connection, which most
        // likely needs the spare again.
        case SpareResult::TurnedAway: break;
        case SpareResult::NoneWaiting: return;
        case SpareResult::Failed: pauseAccepting(); return;
        }
    }
}

// With no descriptor free, the one held back takes the connection at the head of the queue, so
// that it is closed instead of waking the listener again and again. (accept fails for want of a
// descriptor before it looks at the queue: the queue may be empty by now.)
IPCListener::SpareResult IPCListener::turnOneAwayWithTheSpare()
{
    // There is no slot to free, so the caller pauses; the retry timer tries to get a spare back.
    if (m_spareFd < 0) {
        return SpareResult::Failed;
    }
    ::close(std::exchange(m_spareFd, -1));
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // Saved before the peer is looked up and the spare reopened, either of which may overwrite
    // errno.
    const int error = errno;
    if (fd >= 0) {
        const auto peer = peerCredentials(fd);
        turnAway(fd, peer ? std::optional<uid_t>(peer->uid) : std::nullopt, m_refusals.noDescriptor,
                 "no descriptor is free");
    }
    // Comes after turnAway has closed the connection, so the slot just used is free for the spare
    // again. Something else in the system may still have taken it; the result is then Failed and
    // accepting pauses.
    m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
        return SpareResult::NoneWaiting;
    }
    return fd >= 0 && m_spareFd >= 0 ? SpareResult::TurnedAway : SpareResult::Failed;
}

// Silences the notifier and tries again after acceptRetryMs. The socket keeps listening meanwhile,
// so connections wait in the kernel's queue. A call during a pause does nothing and so doesn't
// lengthen it.
void IPCListener::pauseAccepting()
{
    if (!m_acceptNotifier || m_acceptRetry) {
        return;
    }
    m_acceptNotifier->setEnabled(false);
    warnPerUser(std::nullopt, "accepting again later",
                QStringLiteral("accepting again in %1 ms").arg(m_settings.acceptRetryMs));
    QPointer<IPCListener> self = this;
    m_acceptRetry = m_clock->startTimer(m_settings.acceptRetryMs, [self]() {
        if (!self) {
            return;
        }
        // Cleared first: acceptPending below may have to pause again, and pauseAccepting does
        // nothing while m_acceptRetry is set.
        self->m_acceptRetry.reset();
        if (self->m_spareFd < 0) {
            self->m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
        if (self->m_acceptNotifier) {
            self->m_acceptNotifier->setEnabled(true);
            self->acceptPending();
        }
    });
}

// Refuses a connection that hasn't become a client, counts it and closes `fd`, which the caller
// must not use afterwards. `refusal` is a frame made in startListener, so nothing has to be
// encoded when memory is short.
void IPCListener::turnAway(int fd, std::optional<uid_t> uid, const QByteArray& refusal, const char* why)
{
    ++m_turnedAwayTotal;
    warnPerUser(uid, why, QStringLiteral("turning connections away: %1").arg(QLatin1String(why)));
    refuseAndClose(fd, refusal);
}

void IPCListener::warnPerUser(std::optional<uid_t> uid, const char* reason, const QString& line)
{
    m_log->write(lcListener, QtWarningMsg, uid, reason, line);
}

// The user is looked up before drop, which erases the entry that holds the id. `socket` isn't to
// be used as a client after this call.
void IPCListener::dropWithWarning(QLocalSocket* socket, const char* reason, const QString& line)
{
    const auto it = m_clients.find(socket);
    warnPerUser(it != m_clients.end() ? std::optional<uid_t>(it->second.uid) : std::nullopt, reason,
                QStringLiteral("dropping a client: %1").arg(line));
    drop(socket);
}

// Takes ownership of `fd`: it ends up in a client's socket or is closed. The checks go from the
// peer's right to connect, over its user's share, to the total, so a user who isn't allowed learns
// nothing of how busy the helper is.
void IPCListener::admit(int fd)
{
    const auto peer = peerCredentials(fd);
    if (!peer || !m_settings.policy.allows(*peer)) {
        ++m_turnedAwayTotal;
        // The look counts as another helper's only when the peer runs as this process's own user;
        // a connection of any other user is logged as refused. Either way it is closed with the
        // same refusal.
        if (peer && peer->uid == ::geteuid() && SocketFolder::isAnotherHelpersLook(fd)) {
            // A helper that starts at this socket connects to see whether one serves it, and lets go
            // at once: that is no user knocking.
            m_log->write(lcListener, QtInfoMsg, peer->uid, "another helper looked whether this one serves",
                         QStringLiteral("another helper (pid %1) looked whether this one serves the socket")
                             .arg(peer->pid),
                         PeerLog::Naming::AsIs);
        } else {
            warnPerUser(peer ? std::optional<uid_t>(peer->uid) : std::nullopt,
                        "refused connections of a user not allowed",
                        QStringLiteral("refused a connection of a user not allowed: pid %1")
                            .arg(peer ? int(peer->pid) : -1));
        }
        refuseAndClose(fd, m_refusals.notAllowed);
        return;
    }
    // Clients that haven't registered yet count as well, since they hold a descriptor too. With a
    // limit of 4, the fourth connection is let in (three are counted) and the fifth is turned
    // away.
    const auto fromThisUser = std::count_if(m_clients.begin(), m_clients.end(),
                                            [&](const auto& entry) { return entry.second.uid == peer->uid; });
    if (fromThisUser >= m_settings.maxConnectionsPerUser) {
        turnAway(fd, peer->uid, m_refusals.perUser, "a user has as many connections as it may have");
        return;
    }
    if (std::ssize(m_clients) >= m_settings.maxConnections) {
        turnAway(fd, peer->uid, m_refusals.inAll, "as many connections are served as may be");
        return;
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        delete socket;
        turnAway(fd, peer->uid, m_refusals.noDescriptor, "a connection could not be taken");
        return;
    }
    // The entry is made before the signals are connected: onReadyRead ignores a socket it can't
    // find in the map.
    auto& client = m_clients[socket];
    client.socket = socket;
    client.uid = peer->uid;
    QPointer<IPCListener> self = this;
    // Without this limit a peer that connects and stays silent would keep its place for good. The
    // timer is cancelled by a successful handshake or by drop. The callback uses `socket` only as
    // a key until the map shows that it is still a client.
    client.registerTimer = m_clock->startTimer(m_settings.registerLimitMs, [self, socket]() {
        if (!self) {
            return;
        }
        auto it = self->m_clients.find(socket);
        if (it == self->m_clients.end()) {
            return;
        }
        it->second.registerTimer.reset();
        self->refuseAndDrop(socket, "it did not register in time",
                            QStringLiteral("it did not register within %1 ms").arg(self->m_settings.registerLimitMs));
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket]() { drop(socket); });
}

// The single way out for a client. A socket that is no longer in the map is left alone, so a
// second call, such as from `disconnected` after a refusal, does nothing. References to the
// client's entry are invalid afterwards.
void IPCListener::drop(QLocalSocket* socket)
{
    if (auto it = m_clients.find(socket); it != m_clients.end()) {
        for (const auto& timer : {it->second.stallTimer, it->second.registerTimer}) {
            if (timer) {
                m_clock->cancelTimer(*timer);
            }
        }
    }
    if (m_clients.erase(socket) > 0) {
        // Disconnected before abort, which may emit `disconnected` and lead back here. The
        // deletion is put off because drop is often reached from within one of the socket's own
        // signals.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void IPCListener::refuseAndDrop(QLocalSocket* socket, const char* reason, const QString& why)
{
    socket->write(refusalFrame(why));
    // drop ends in abort, which throws away what Qt still buffers. The flush hands the refusal to
    // the kernel first, as far as it takes it without waiting.
    socket->flush();
    dropWithWarning(socket, reason, why);
}

// Reads what has arrived and handles each whole message in it; a rest stays in the reader for the
// next call. A frame or message that can't be read ends the connection, and so does an id below 1.
void IPCListener::onReadyRead(QLocalSocket* socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end()) {
        return;
    }
    it->second.reader.append(socket->readAll());
    bool completedOne = false;
    while (true) {
        // Looked up anew for each message, because handling the one before may have dropped the
        // client and its reader with it.
        auto found = m_clients.find(socket);
        if (found == m_clients.end()) {
            return;
        }
        auto body = found->second.reader.next();
        // An empty result means that no whole frame is there yet; one that holds an error means
        // that the bytes can't be a frame.
        if (!body) {
            watchForStall(socket, found->second, completedOne);
            return;
        }
        completedOne = true;
        if (!*body) {
            refuseAndDrop(socket, "its message could not be read", body->error().message);
            return;
        }
        auto envelope = ipc::decodeClientMessage(**body);
        if (!envelope) {
            // The reader's words quote what the client sent.
            refuseAndDrop(socket, "its message could not be read", PeerLog::quoted(envelope.error().message));
            return;
        }
        // 0 is what pushed messages carry; requests are numbered from 1.
        if (envelope->id < 1) {
            refuseAndDrop(socket, "a message id outside the protocol's range",
                          QStringLiteral("message id %1 is outside the protocol's range (1 and up)").arg(envelope->id));
            return;
        }
        handle(socket, std::move(*envelope));
    }
}

// Keeps at most one timer per client, running while a message is half arrived. With a limit of
// 5000 ms, a message begun at 0 is due at 5000, and more bytes at 3000 don't move that, so
// trickling buys no time. If the bytes at 3000 complete it and begin another, the old timer is
// cancelled and the new message has until 8000.
void IPCListener::watchForStall(QLocalSocket* socket, Client& client, bool completedOne)
{
    const bool partial = client.reader.hasPartialFrame();
    if (client.stallTimer && (!partial || completedOne)) {
        m_clock->cancelTimer(*client.stallTimer);
        client.stallTimer.reset();
    }
    if (!partial || client.stallTimer) {
        return;
    }
    // A message has started: it must arrive whole within the limit.
    QPointer<IPCListener> self = this;
    client.stallTimer = m_clock->startTimer(m_settings.frameStallLimitMs, [self, socket]() {
        if (!self) {
            return;
        }
        auto it = self->m_clients.find(socket);
        if (it == self->m_clients.end()) {
            return;
        }
        it->second.stallTimer.reset();
        self->refuseAndDrop(socket, "a message did not arrive whole in time",
                            QStringLiteral("a message did not arrive whole within %1 ms")
                                .arg(self->m_settings.frameStallLimitMs));
    });
}

// Writes a frame to a client. What the socket holds beyond what the kernel took is what the
// client leaves unread (and what was written in this turn of the event loop): a client that
// leaves more than the bound is dropped (false).
bool IPCListener::send(QLocalSocket* socket, const QByteArray& frame)
{
    // Qt buffers what the kernel doesn't take, so the write itself doesn't block; the bound below
    // is what keeps that buffer from growing without end. Exactly maxUnreadBytes is still allowed.
    socket->write(frame);
    if (socket->bytesToWrite() <= m_settings.maxUnreadBytes) {
        return true;
    }
    dropWithWarning(socket, "it leaves its messages unread",
                    QStringLiteral("it leaves more than %1 bytes of its messages unread")
                        .arg(m_settings.maxUnreadBytes));
    return false;
}

// Answers request `re`. Some answers come long after the request, when a tunnel has started or
// stopped, and the client may have been dropped by then; the answer is then let go.
void IPCListener::reply(QLocalSocket* socket, std::int64_t re, const ipc::HelperMessage& message)
{
    if (m_clients.contains(socket)) {
        send(socket, ipc::frameMessage(ipc::encodeMessage(ipc::HelperEnvelope{re, message})));
    }
}

void IPCListener::sendToUser(std::optional<uid_t> user, const ipc::HelperMessage& message)
{
    // No user means no recipient: a message about a tunnel without an owner goes to nobody, not to
    // everybody.
    sendToRegistered(message, [&](const Client& client) { return user && client.uid == *user; });
}

// Sends each registered client the statuses that differ from what it was last told. Calling it too
// often costs little, as an unchanged status isn't sent again. If user 1000 has two clients, the
// services are asked once and both clients are compared with that one result.
void IPCListener::publishStatuses()
{
    // Each user's statuses once, however many clients it has.
    std::map<uid_t, std::pair<std::int64_t, std::int64_t>> statuses;
    std::vector<std::pair<QLocalSocket*, ipc::HelperMessage>> changes;
    for (auto& [socket, client] : m_clients) {
        if (!client.registered) {
            continue;
        }
        auto found = statuses.find(client.uid);
        if (found == statuses.end()) {
            found = statuses
                        .emplace(client.uid, std::pair{m_provider.status(client.uid),
                                                       m_ikev2 ? m_ikev2->status(client.uid) : std::int64_t(0)})
                        .first;
        }
        const auto [status, profileStatus] = found->second;
        if (status != client.sentStatus) {
            // Noted when the message is queued, not when it is sent: a client that the send drops
            // needs no record any more.
            client.sentStatus = status;
            changes.emplace_back(socket, ipc::StatusEvent{status});
        }
        if (profileStatus != client.sentProfileStatus) {
            client.sentProfileStatus = profileStatus;
            changes.emplace_back(socket, ipc::ProfileStatusEvent{profileStatus});
        }
    }
    // A send may drop a client (and so change the map).
    for (const auto& [socket, message] : changes) {
        if (m_clients.contains(socket)) {
            send(socket, ipc::frameMessage(ipc::encodeMessage(ipc::HelperEnvelope{0, message})));
        }
    }
}

void IPCListener::sendToRegistered(const ipc::HelperMessage& message, const std::function<bool(const Client&)>& to)
{
    // Encoded once for all recipients. Id 0 marks it as pushed and not as an answer.
    const QByteArray frame = ipc::frameMessage(ipc::encodeMessage(ipc::HelperEnvelope{0, message}));
    std::vector<QLocalSocket*> recipients;
    for (const auto& [socket, client] : m_clients) {
        if (client.registered && to(client)) {
            recipients.push_back(socket);
        }
    }
    // A send may drop a client (and so change the map).
    for (QLocalSocket* socket : recipients) {
        if (m_clients.contains(socket)) {
            send(socket, frame);
        }
    }
}

// Carries out one decoded request. `socket` must still be in m_clients, as onReadyRead has just
// checked. When it returns, the client may be gone, so the caller looks it up again.
void IPCListener::handle(QLocalSocket* socket, ipc::ClientEnvelope envelope)
{
    auto& client = m_clients.at(socket);
    // What the request makes the helper log counts against this user.
    const auto speaking = m_log->speakingFor(client.uid);
    // Copied, so that later steps don't depend on `client`, a reference that a dropped client
    // leaves dangling.
    const uid_t user = client.uid;
    if (!client.registered) {
        const auto* hello = std::get_if<ipc::RegisterRequest>(&envelope.message);
        if (!hello) {
            refuseAndDrop(socket, "a request came before the register handshake",
                          QStringLiteral("the first message must be the register handshake"));
            return;
        }
        if (hello->version != ipc::kProtocolVersion) {
            reply(socket, envelope.id,
                  ipc::RefusedReply{QStringLiteral("protocol version %1 is not supported (the helper speaks %2)")
                                        .arg(hello->version)
                                        .arg(ipc::kProtocolVersion)});
            // Unlike drop, this lets Qt write out what is pending before it closes, so the peer
            // can read which version the helper speaks. The `disconnected` signal then removes the
            // client.
            socket->disconnectFromServer();
            return;
        }
        client.registered = true;
        if (client.registerTimer) {
            m_clock->cancelTimer(*client.registerTimer);
            client.registerTimer.reset();
        }
        // The statuses given in the reply are also noted as sent. The next publishStatuses then
        // tells this client only what has changed since its handshake.
        client.sentStatus = m_provider.status(user);
        client.sentProfileStatus = m_ikev2 ? m_ikev2->status(user) : 0;
        reply(socket, envelope.id,
              ipc::RegisteredReply{ipc::kProtocolVersion, client.sentStatus, client.sentProfileStatus});
        return;
    }
    const std::int64_t id = envelope.id;
    // A guarded pointer, because the answer may be called after the socket was deleted; it is then
    // null and nothing is sent.
    QPointer<QLocalSocket> target = socket;
    auto answer = [this, target, id](const ipc::HelperMessage& message) {
        if (target) {
            reply(target, id, message);
        }
    };
    // The machine has one tunnel at a time: a tunnel of either kind that another user started stays
    // as it is.
    const auto openVpnOwner = m_provider.tunnelOwner();
    const bool anotherUsersOpenVpn = openVpnOwner && *openVpnOwner != user;
    // An IKEv2 owner counts only while the service is active, so another user's idle profile
    // doesn't stand in the way of a tunnel.
    const auto ikev2Owner = m_ikev2 && m_ikev2->isActive() ? m_ikev2->owner() : std::nullopt;
    const bool anotherUsersIkev2 = ikev2Owner && *ikev2Owner != user;
    // The order of the branches matters. Those for OpenVPN come before the test of m_ikev2 and so
    // work without that service; those after it use the pointer unchecked.
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, ipc::RegisterRequest>) {
                answer(refusedReply(ipc::TunnelErrorCode::Unavailable, QStringLiteral("already registered")));
            } else if constexpr (std::is_same_v<M, ipc::ConfigureRequest>) {
                handleConfigure(socket, id, m);
            } else if constexpr (std::is_same_v<M, ipc::ConnectRequest>) {
                // Tests for the other kind of tunnel, which the OpenVPN provider isn't told of
                // here. The provider gets the asking user along with the request.
                if (anotherUsersIkev2) {
                    answer(refusedReply(ipc::TunnelErrorCode::StartFailed, QString::fromLatin1(kAnotherUsersTunnel)));
                    return;
                }
                m_provider.startTunnelWithOptions(user, std::nullopt, [answer](std::optional<ipc::TunnelError> error) {
                    answer(ipc::Reply{!error, error});
                });
            } else if constexpr (std::is_same_v<M, ipc::DisconnectRequest>) {
                // stopTunnelWithReason isn't told who asks, so the owner has to be compared here.
                // If user 1001 disconnects while user 1000's tunnel is up, the answer is success
                // and the tunnel stays. With no owner at all the stop still goes to the provider.
                if (anotherUsersOpenVpn) {
                    answer(ipc::Reply{true, std::nullopt}); // this user has no tunnel up
                    return;
                }
                m_provider.stopTunnelWithReason(ProviderStopReason::userInitiated,
                                                [answer]() { answer(ipc::Reply{true, std::nullopt}); });
            } else if constexpr (std::is_same_v<M, ipc::LastDisconnectErrorRequest>) {
                answer(
                    ipc::LastDisconnectErrorReply{m_provider.hasProfile(user), m_provider.lastDisconnectError(user)});
            } else if (!m_ikev2) {
                answer(refusedReply(ipc::TunnelErrorCode::Unavailable,
                                    QStringLiteral("IKEv2 profiles are not available")));
            } else if constexpr (std::is_same_v<M, ipc::ProfileLoadRequest>) {
                answer(m_ikev2->load(user));
            } else if constexpr (std::is_same_v<M, ipc::ProfileSaveRequest>) {
                answer(m_ikev2->save(user, m.profile));
            } else if constexpr (std::is_same_v<M, ipc::ProfileRemoveRequest>) {
                m_ikev2->remove(user, [answer](ipc::Reply r) { answer(r); });
            } else if constexpr (std::is_same_v<M, ipc::ProfileStartRequest>) {
                // The mirror of the test for a connect request. The error is put in the profile's
                // domain with a profile error code, which refusedReply doesn't do.
                if (anotherUsersOpenVpn) {
                    ipc::TunnelError e;
                    e.domain = QString::fromLatin1(ipc::kProfileErrorDomain);
                    e.code = static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed);
                    e.localizedDescription = QString::fromLatin1(kAnotherUsersTunnel);
                    answer(ipc::Reply{false, e});
                    return;
                }
                m_ikev2->start(user, m.secret.toUtf8(), [answer](ipc::Reply r) { answer(r); });
            } else if constexpr (std::is_same_v<M, ipc::ProfileStopRequest>) {
                m_ikev2->stop(user, [answer](ipc::Reply r) { answer(r); });
            }
        },
        envelope.message);
}

// Checks and stores a new OpenVPN configuration for the client's user; it starts nothing. The
// checks come before the store is touched, so a request refused by them writes no profile, and the
// credentials are set only after the profile was saved.
void IPCListener::handleConfigure(QLocalSocket* socket, std::int64_t id, const ipc::ConfigureRequest& request)
{
    const uid_t user = m_clients.at(socket).uid;
    // The reply goes out before the statuses, so the client learns the outcome of its request
    // before any status change that follows from it. The reply may drop the client, which is why
    // `user` was copied above.
    const auto answer = [&](const ipc::Reply& reply) {
        this->reply(socket, id, reply);
        publishStatuses();
    };
    // What was stored before is no profile to start now: the application asked for another.
    const auto refuse = [&](ipc::TunnelErrorCode code, const QString& why) {
        // The provider is told before the client is answered, so the statuses published with the
        // answer already reflect the refusal. refusedReply always fills in the error, so it can be
        // dereferenced.
        const ipc::Reply refused = refusedReply(code, why);
        m_provider.refuseConfiguration(user, *refused.error);
        answer(refused);
    };
    const QByteArray username = request.username.toUtf8();
    const QByteArray password = request.password.toUtf8();
    // The quoting is used only as a test here: a value that can't be quoted for openvpn's
    // management line is refused now and not when the tunnel starts. The credentials are passed on
    // below as they came, unquoted.
    if (!quoteForManagement(username) || !quoteForManagement(password)) {
        refuse(ipc::TunnelErrorCode::ConfigurationRefused,
               QStringLiteral("The user name or password contains a line break or NUL, which cannot be sent"));
        return;
    }
    auto checked = ClientDirectiveAllowList::check(request.config.toUtf8());
    if (!checked) {
        // The client hears why each time; the log, once an interval.
        m_log->write(lcListener, QtWarningMsg, "a configuration was refused", PeerLog::quoted(checked.error().message));
        refuse(ipc::TunnelErrorCode::ConfigurationRefused, checked.error().message);
        return;
    }
    // What is stored is the result of the allow list's check, not the text the client sent.
    if (auto saved = m_store.saveOpenVpnProfile(user, *checked); !saved) {
        m_log->write(lcListener, QtWarningMsg, "a profile could not be stored",
                     QStringLiteral("cannot store the OpenVPN profile: %1").arg(saved.error().message));
        refuse(ipc::TunnelErrorCode::Unavailable, saved.error().message);
        return;
    }
    // The user name and password go to the provider alone; the store was given nothing but the
    // configuration.
    m_provider.setCredentials(user, TunnelCredentials{username, password});
    answer(ipc::Reply{true, std::nullopt});
}

} // namespace tanvex::extension
