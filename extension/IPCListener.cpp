#include "extension/IPCListener.h"

#include "extension/ClientDirectiveAllowList.h"
#include "extension/Ikev2ProfileService.h"
#include "extension/ManagementLine.h"
#include "extension/OpenVPNPacketTunnelProvider.h"
#include "extension/SocketFolder.h"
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
ipc::Reply refusedReply(ipc::TunnelErrorCode code, const QString& why)
{
    ipc::TunnelError e;
    e.code = static_cast<std::int64_t>(code);
    e.localizedDescription = why;
    return ipc::Reply{false, e};
}

} // namespace

IPCListener::IPCListener(Settings settings, OpenVPNPacketTunnelProvider& provider, const TunnelProfileStore& store,
                         Ikev2ProfileService* ikev2, QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_provider(provider),
      m_store(store),
      m_ikev2(ikev2),
      m_clock(common::coroutines::clockPtr())
{
    connect(&m_server, &QLocalServer::newConnection, this, &IPCListener::onNewConnection);
    OpenVPNPacketTunnelProvider::Observer observer;
    observer.status = [this](std::int64_t s) { broadcast(ipc::StatusEvent{s}); };
    observer.log = [this](const QString& line) { broadcast(ipc::LogEvent{line}); };
    observer.failure = [this](const ipc::TunnelError& e) { broadcast(ipc::FailureEvent{e}); };
    m_provider.setObserver(std::move(observer));
    if (m_ikev2) {
        m_ikev2->setObserver({[this](std::int64_t s) { broadcast(ipc::ProfileStatusEvent{s}); },
                              [this](const QString& line) { broadcast(ipc::LogEvent{line}); }});
    }
}

IPCListener::~IPCListener()
{
    m_provider.setObserver({});
    if (m_ikev2) {
        m_ikev2->setObserver({});
    }
    for (auto& [socket, client] : m_clients) {
        if (client.stallTimer) {
            m_clock->cancelTimer(*client.stallTimer);
        }
        socket->disconnect(this);
    }
    m_server.close();
}

common::Result<void> IPCListener::startListener()
{
    const QString path = m_settings.socketPath;
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    // Clients connect by the path: it must fit in a socket address.
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path)) || name.isEmpty()) {
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("%1 is no usable socket path").arg(path));
    }
    auto folder = SocketFolder::open(QFileInfo(path).absolutePath());
    if (!folder) {
        return common::failure(folder.error());
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot create a socket"));
    }
    auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    // The node that bind creates takes the descriptor's mode, less the umask: it is 0660 from its
    // first moment, never open to others while its mode is being set.
    if (::fchmod(fd, 0660) != 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot set the mode of the socket for %1").arg(path));
    }
    const mode_t previousUmask = ::umask(0117);
    auto bound = folder->bind(fd, name);
    ::umask(previousUmask);
    if (!bound) {
        return common::failure(bound.error());
    }
    auto removeNode = qScopeGuard([&] { folder->remove(name); });
    // The owner goes on the node, named in the folder checked above and never through a link. (The
    // descriptor's own owner is not the node's: fchown on it would change nothing here.)
    if (m_settings.socketOwner || m_settings.socketGroup) {
        const uid_t owner = m_settings.socketOwner.value_or(static_cast<uid_t>(-1));
        const gid_t group = m_settings.socketGroup.value_or(static_cast<gid_t>(-1));
        if (::fchownat(folder->descriptor(), name.constData(), owner, group, AT_SYMLINK_NOFOLLOW) != 0) {
            return common::failure(ErrorKind::Io,
                                   QStringLiteral("cannot hand %1 to the allowed user and group").arg(path));
        }
    }
    if (::listen(fd, SOMAXCONN) != 0 || !m_server.listen(qintptr(fd))) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot listen at %1: %2").arg(path, m_server.errorString()));
    }
    removeNode.dismiss();
    closeSocket.dismiss(); // the server owns it now
    qCInfo(lcListener).noquote() << "listening at" << path;
    return {};
}

void IPCListener::onNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        const auto peer = peerCredentials(static_cast<int>(socket->socketDescriptor()));
        if (!peer || !m_settings.policy.allows(*peer)) {
            qCWarning(lcListener).noquote() << "refused a connection from uid" << (peer ? int(peer->uid) : -1) << "pid"
                                            << (peer ? int(peer->pid) : -1);
            socket->write(ipc::frameMessage(
                ipc::encodeMessage(ipc::HelperEnvelope{0, ipc::RefusedReply{QStringLiteral(
                                                              "this user may not use the packet-tunnel helper")}})));
            socket->disconnectFromServer();
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->state() == QLocalSocket::UnconnectedState) {
                socket->deleteLater();
            }
            continue;
        }
        auto& client = m_clients[socket];
        client.socket = socket;
        client.uid = peer->uid;
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() { drop(socket); });
    }
}

void IPCListener::drop(QLocalSocket* socket)
{
    if (auto it = m_clients.find(socket); it != m_clients.end() && it->second.stallTimer) {
        m_clock->cancelTimer(*it->second.stallTimer);
    }
    if (m_clients.erase(socket) > 0) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void IPCListener::onReadyRead(QLocalSocket* socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end()) {
        return;
    }
    it->second.reader.append(socket->readAll());
    bool completedOne = false;
    while (true) {
        auto found = m_clients.find(socket);
        if (found == m_clients.end()) {
            return;
        }
        auto body = found->second.reader.next();
        if (!body) {
            watchForStall(socket, found->second, completedOne);
            return;
        }
        completedOne = true;
        if (!*body) {
            qCWarning(lcListener).noquote() << "dropping a client:" << body->error().message;
            drop(socket);
            return;
        }
        auto envelope = ipc::decodeClientMessage(**body);
        if (!envelope) {
            qCWarning(lcListener).noquote() << "dropping a client:" << envelope.error().message;
            drop(socket);
            return;
        }
        handle(socket, std::move(*envelope));
    }
}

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
        qCWarning(lcListener) << "dropping a client: a message did not arrive whole within"
                              << self->m_settings.frameStallLimitMs << "ms";
        self->drop(socket);
    });
}

void IPCListener::reply(QLocalSocket* socket, std::int64_t re, const ipc::HelperMessage& message)
{
    if (m_clients.contains(socket)) {
        socket->write(ipc::frameMessage(ipc::encodeMessage(ipc::HelperEnvelope{re, message})));
    }
}

void IPCListener::broadcast(const ipc::HelperMessage& message)
{
    const QByteArray frame = ipc::frameMessage(ipc::encodeMessage(ipc::HelperEnvelope{0, message}));
    for (auto& [socket, client] : m_clients) {
        if (client.registered) {
            socket->write(frame);
        }
    }
}

void IPCListener::handle(QLocalSocket* socket, ipc::ClientEnvelope envelope)
{
    auto& client = m_clients.at(socket);
    if (!client.registered) {
        const auto* hello = std::get_if<ipc::RegisterRequest>(&envelope.message);
        if (!hello) {
            drop(socket);
            return;
        }
        if (hello->version != ipc::kProtocolVersion) {
            reply(socket, envelope.id,
                  ipc::RefusedReply{QStringLiteral("protocol version %1 is not supported (the helper speaks %2)")
                                        .arg(hello->version)
                                        .arg(ipc::kProtocolVersion)});
            socket->disconnectFromServer();
            return;
        }
        client.registered = true;
        reply(socket, envelope.id,
              ipc::RegisteredReply{ipc::kProtocolVersion, m_provider.status(), m_ikev2 ? m_ikev2->status() : 0});
        return;
    }
    const std::int64_t id = envelope.id;
    QPointer<QLocalSocket> target = socket;
    auto answer = [this, target, id](const ipc::HelperMessage& message) {
        if (target) {
            reply(target, id, message);
        }
    };
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, ipc::RegisterRequest>) {
                answer(refusedReply(ipc::TunnelErrorCode::Unavailable, QStringLiteral("already registered")));
            } else if constexpr (std::is_same_v<M, ipc::ConfigureRequest>) {
                handleConfigure(socket, id, m);
            } else if constexpr (std::is_same_v<M, ipc::ConnectRequest>) {
                m_provider.startTunnelWithOptions(std::nullopt, [answer](std::optional<ipc::TunnelError> error) {
                    answer(ipc::Reply{!error, error});
                });
            } else if constexpr (std::is_same_v<M, ipc::DisconnectRequest>) {
                m_provider.stopTunnelWithReason(ProviderStopReason::userInitiated,
                                                [answer]() { answer(ipc::Reply{true, std::nullopt}); });
            } else if constexpr (std::is_same_v<M, ipc::LastDisconnectErrorRequest>) {
                answer(ipc::LastDisconnectErrorReply{m_store.hasOpenVpnProfile(), m_provider.lastDisconnectError()});
            } else if (!m_ikev2) {
                answer(refusedReply(ipc::TunnelErrorCode::Unavailable,
                                    QStringLiteral("IKEv2 profiles are not available")));
            } else if constexpr (std::is_same_v<M, ipc::ProfileLoadRequest>) {
                answer(m_ikev2->load());
            } else if constexpr (std::is_same_v<M, ipc::ProfileSaveRequest>) {
                answer(m_ikev2->save(m.profile));
            } else if constexpr (std::is_same_v<M, ipc::ProfileRemoveRequest>) {
                m_ikev2->remove([answer](ipc::Reply r) { answer(r); });
            } else if constexpr (std::is_same_v<M, ipc::ProfileStartRequest>) {
                m_ikev2->start(m.secret.toUtf8(), [answer](ipc::Reply r) { answer(r); });
            } else if constexpr (std::is_same_v<M, ipc::ProfileStopRequest>) {
                m_ikev2->stop([answer](ipc::Reply r) { answer(r); });
            }
        },
        envelope.message);
}

void IPCListener::handleConfigure(QLocalSocket* socket, std::int64_t id, const ipc::ConfigureRequest& request)
{
    const QByteArray username = request.username.toUtf8();
    const QByteArray password = request.password.toUtf8();
    if (!quoteForManagement(username) || !quoteForManagement(password)) {
        reply(socket, id,
              refusedReply(ipc::TunnelErrorCode::ConfigurationRefused,
                           QStringLiteral(
                               "The user name or password contains a line break or NUL, which cannot be sent")));
        return;
    }
    auto checked = ClientDirectiveAllowList::check(request.config.toUtf8());
    if (!checked) {
        qCWarning(lcListener).noquote() << checked.error().message;
        reply(socket, id, refusedReply(ipc::TunnelErrorCode::ConfigurationRefused, checked.error().message));
        return;
    }
    const std::int64_t before = m_provider.status();
    if (auto saved = m_store.saveOpenVpnProfile(*checked); !saved) {
        reply(socket, id, refusedReply(ipc::TunnelErrorCode::Unavailable, saved.error().message));
        return;
    }
    m_provider.setCredentials(TunnelCredentials{username, password});
    reply(socket, id, ipc::Reply{true, std::nullopt});
    if (const std::int64_t after = m_provider.status(); after != before) {
        broadcast(ipc::StatusEvent{after});
    }
}

} // namespace tanvex::extension
