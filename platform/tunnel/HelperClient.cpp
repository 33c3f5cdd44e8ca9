/*
 * Runs one local-socket conversation as a state machine that goes from Idle through Connecting and
 * Registering to Registered, with m_socket set in all states but Idle. Calls made too early wait
 * in m_registerWaiters or m_queue and start the connection if none is under way. Incoming bytes go
 * through onReadyRead to handleMessage, which finishes the handshake, passes on pushes or finds
 * the handler in m_pending by id. Failures meet in onSocketGone, which returns to Idle, fails what
 * is waiting and may arm the retry timer. Handlers can call back into the client, so lists are
 * emptied before their entries are called.
 */
#include "platform/tunnel/HelperClient.h"

#include "platform/tunnel/TunnelMessageCodec.h"

#include <QLocalSocket>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <sys/socket.h>

namespace tanvex::platform::tunnel {

using common::Error;
using common::ErrorKind;
using common::Result;

namespace {
// Gives lost and failed connections the same Unavailable code, so handlers can tell them by code
// and show `why` as the text.
Error unavailable(const QString& why)
{
    return Error(ErrorKind::Io, why, static_cast<int>(ipc::TunnelErrorCode::Unavailable));
}

// Shared by all clients in the process, hence atomic; 0 is root's uid.
std::atomic<uid_t> g_helperUid{0};

// Why a connection to `path` could not be made or ended, in words about the helper: Qt's own text
// for a missing socket file speaks of an invalid name.
QString unreachableText(const QString& path, QLocalSocket::LocalSocketError error, const QString& qtText)
{
    switch (error) {
    case QLocalSocket::ServerNotFoundError:
        return QStringLiteral("no packet-tunnel helper runs at %1 (there is no socket there)").arg(path);
    case QLocalSocket::ConnectionRefusedError:
        return QStringLiteral("no packet-tunnel helper runs at %1 (nothing listens at its socket)").arg(path);
    default: return QStringLiteral("the packet-tunnel helper is not reachable at %1: %2").arg(path, qtText);
    }
}
} // namespace

void HelperClient::setHelperUid(uid_t uid)
{
    g_helperUid = uid;
}

HelperClient::HelperClient(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_clock(common::coroutines::clockPtr())
{
}

HelperClient::~HelperClient()
{
    // Handlers may point at owners that are going away too: drop them unheard.
    m_registerWaiters.clear();
    m_queue.clear();
    m_pending.clear();
    m_onLost = {};
    if (m_retry) {
        m_clock->cancelTimer(*m_retry);
    }
    if (m_socket) {
        // Disconnected first, so that abort() cannot signal into an object that is being
        // destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void HelperClient::ensureRegistered(RegisteredHandler done)
{
    if (m_state == State::Registered) {
        // Answer later, never from inside the caller.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), reply = m_registered]() { done(reply); }, Qt::QueuedConnection);
        return;
    }
    m_registerWaiters.push_back(std::move(done));
    // While Connecting or Registering, the handler just joins the list, and one handshake answers
    // all of them.
    if (m_state == State::Idle) {
        startConnecting();
    }
}

void HelperClient::request(ipc::ClientMessage message, ReplyHandler done)
{
    if (m_state == State::Registered) {
        const auto id = m_nextId++;
        // Without a handler nothing is stored, and handleMessage drops the answer when it finds no
        // entry for the id.
        if (done) {
            m_pending.emplace(id, std::move(done));
        }
        send(id, message);
        return;
    }
    // A queued message has no id yet; it gets one when flushQueue passes it through here again.
    m_queue.push_back(Queued{std::move(message), std::move(done)});
    if (m_state == State::Idle) {
        startConnecting();
    }
}

void HelperClient::keepConnected()
{
    m_keepConnected = true;
    // With a retry timer armed, the next attempt is already on its way.
    if (m_state == State::Idle && !m_retry) {
        startConnecting();
    }
}

void HelperClient::close()
{
    // Cleared before onSocketGone runs, so that reconnectLater finds nothing to keep and arms no
    // timer.
    m_keepConnected = false;
    if (m_retry) {
        m_clock->cancelTimer(*std::exchange(m_retry, std::nullopt));
    }
    if (m_socket) {
        onSocketGone(QStringLiteral("the connection to the packet-tunnel helper was closed"));
    }
}

void HelperClient::startConnecting()
{
    m_state = State::Connecting;
    // A fresh reader, so that half a frame left from the last connection is not joined to the new
    // stream.
    m_reader = {};
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::connected, this, &HelperClient::onConnected);
    connect(m_socket, &QLocalSocket::readyRead, this, &HelperClient::onReadyRead);
    // Queued: the socket may report inside its own calls, where it must not be torn down.
    QPointer<QLocalSocket> socket = m_socket;
    connect(
        m_socket, &QLocalSocket::errorOccurred, this,
        [this, socket](QLocalSocket::LocalSocketError error) {
            // A queued report can arrive after its socket was given up or replaced, and must not
            // end the newer connection. When an error and a disconnect both come, the first one
            // handled clears m_socket and the second is ignored.
            if (socket && socket == m_socket) {
                onSocketGone(unreachableText(m_socketPath, error, socket->errorString()));
            }
        },
        Qt::QueuedConnection);
    connect(
        m_socket, &QLocalSocket::disconnected, this,
        [this, socket]() {
            if (socket && socket == m_socket) {
                onSocketGone(QStringLiteral("the packet-tunnel helper closed the connection"));
            }
        },
        Qt::QueuedConnection);
    // Connect from the event loop so that no failure is reported inside the caller.
    QMetaObject::invokeMethod(
        this,
        [this, socket]() {
            if (!socket || socket != m_socket) {
                return;
            }
            if (m_socketPath.isEmpty()) {
                onSocketGone(QStringLiteral("no packet-tunnel helper is bound (VPNManager::setup was not called)"));
                return;
            }
            m_socket->connectToServer(m_socketPath);
        },
        Qt::QueuedConnection);
}

void HelperClient::onConnected()
{
    // The kernel supplies these credentials, not the peer, so they can be checked before anything
    // is written. With the default uid 0, a listener running as uid 1000 is dropped here and never
    // sees the handshake.
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (::getsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        length != sizeof(peer)) {
        onSocketGone(QStringLiteral("cannot tell who listens at %1, so nothing is sent there").arg(m_socketPath));
        return;
    }
    if (peer.uid != g_helperUid) {
        onSocketGone(QStringLiteral("what listens at %1 is not the packet-tunnel helper: it runs as uid %2, not as "
                                    "root, so nothing is sent to it")
                         .arg(m_socketPath)
                         .arg(peer.uid));
        return;
    }
    m_state = State::Registering;
    // Ids start at 1 and keep counting across connections, so 0 stays free to mark pushes. On a
    // first connection the handshake takes 1 and the first request 2.
    m_registerId = m_nextId++;
    send(m_registerId, ipc::RegisterRequest{});
}

void HelperClient::send(std::int64_t id, const ipc::ClientMessage& message)
{
    m_socket->write(ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{id, message})));
}

void HelperClient::onReadyRead()
{
    QPointer<HelperClient> self = this;
    QPointer<QLocalSocket> socket = m_socket;
    m_reader.append(m_socket->readAll());
    // One read may bring several frames, and handling one may close the connection or delete the
    // client. `self` is tested first because m_socket is a member.
    while (self && socket && socket == m_socket) {
        auto body = m_reader.next();
        if (!body) {
            return;
        }
        if (!*body) {
            onSocketGone(
                QStringLiteral("the packet-tunnel helper sent a broken message: %1").arg(body->error().message));
            return;
        }
        auto envelope = ipc::decodeHelperMessage(**body);
        if (!envelope) {
            onSocketGone(
                QStringLiteral("the packet-tunnel helper sent a bad message: %1").arg(envelope.error().message));
            return;
        }
        handleMessage(std::move(*envelope));
    }
}

void HelperClient::handleMessage(ipc::HelperEnvelope envelope)
{
    if (m_state == State::Registering) {
        // A refusal may come before the handshake is read (a peer that is not allowed).
        if (const auto* refused = std::get_if<ipc::RefusedReply>(&envelope.message)) {
            onSocketGone(QStringLiteral("the packet-tunnel helper refused the connection: %1").arg(refused->reason));
            return;
        }
        if (envelope.re != m_registerId) {
            onSocketGone(QStringLiteral("the packet-tunnel helper answered before the handshake"));
            return;
        }
        const auto* registered = std::get_if<ipc::RegisteredReply>(&envelope.message);
        if (!registered || registered->version != ipc::kProtocolVersion) {
            onSocketGone(QStringLiteral("the packet-tunnel helper speaks another protocol version"));
            return;
        }
        const auto reply = *registered;
        m_registered = reply;
        // Set before the handlers run, so a request made inside them is sent at once, ahead of
        // those still in m_queue.
        m_state = State::Registered;
        m_registeredAtMs = m_clock->monotonicMs();
        QPointer<HelperClient> self = this;
        if (m_onRegistered) {
            m_onRegistered(reply);
        }
        auto waiters = std::exchange(m_registerWaiters, {});
        for (auto& w : waiters) {
            if (!self) {
                return;
            }
            w(reply);
        }
        // A handler above may have closed the connection, in which case failAll has already
        // answered the queue.
        if (self && m_state == State::Registered) {
            flushQueue();
        }
        return;
    }
    if (envelope.re == 0) {
        if (m_onPush) {
            m_onPush(envelope.message);
        }
        return;
    }
    auto it = m_pending.find(envelope.re);
    if (it == m_pending.end()) {
        return; // an answer nobody waits for (sent without a handler)
    }
    // Taken out before the call, because the handler may send another request or close the
    // connection, and both change m_pending.
    auto done = std::move(it->second);
    m_pending.erase(it);
    done(std::move(envelope.message));
}

void HelperClient::flushQueue()
{
    auto queue = std::exchange(m_queue, {});
    for (auto& q : queue) {
        request(std::move(q.message), std::move(q.done));
    }
}

void HelperClient::onSocketGone(const QString& why)
{
    if (!m_socket) {
        return;
    }
    // Read before the state is reset below; failAll needs it to decide whether the lost handler is
    // called.
    const bool wasRegistered = m_state == State::Registered;
    // Only a registration that lasted starts the wait over: a helper that takes the handshake and
    // drops the connection at once is tried less and less often, as one that is not there.
    if (wasRegistered && m_clock->monotonicMs() - m_registeredAtMs > m_retryMs) {
        m_retryMs = kFirstRetryMs;
    }
    auto* socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->abort();
    // Not deleted directly, since this can run inside the socket's own readyRead signal.
    socket->deleteLater();
    // Idle before the handlers run, so one that sends a new request opens a new connection;
    // reconnectLater then sees a state other than Idle and arms no timer.
    m_state = State::Idle;
    QPointer<HelperClient> self = this;
    failAll(unavailable(why), wasRegistered);
    if (self) {
        reconnectLater();
    }
}

void HelperClient::reconnectLater()
{
    if (!m_keepConnected || m_retry || m_state != State::Idle || m_socketPath.isEmpty()) {
        return;
    }
    QPointer<HelperClient> self = this;
    m_retry = m_clock->startTimer(m_retryMs, [self]() {
        if (!self) {
            return;
        }
        self->m_retry.reset();
        // A request may have started a connection during the wait.
        if (self->m_state == State::Idle) {
            self->startConnecting();
        }
    });
    // The waits run 250, 500, 1000, 2000, 4000 and then 5000 ms, where doubling would give 8000.
    m_retryMs = std::min(m_retryMs * 2, kLastRetryMs);
}

void HelperClient::failAll(const Error& error, bool wasRegistered)
{
    QPointer<HelperClient> self = this;
    // All three are emptied first, so that requests added by a handler belong to the next
    // connection and do not fail with this error. If a handler deletes the client, the remaining
    // ones are dropped uncalled.
    auto waiters = std::exchange(m_registerWaiters, {});
    auto queue = std::exchange(m_queue, {});
    auto pending = std::exchange(m_pending, {});
    for (auto& w : waiters) {
        if (!self) {
            return;
        }
        w(common::failure(error));
    }
    for (auto& q : queue) {
        if (!self) {
            return;
        }
        // Queued requests may have no handler; entries in m_pending always have one.
        if (q.done) {
            q.done(common::failure(error));
        }
    }
    for (auto& [id, done] : pending) {
        if (!self) {
            return;
        }
        done(common::failure(error));
    }
    if (self && wasRegistered && m_onLost) {
        m_onLost(error);
    }
}

} // namespace tanvex::platform::tunnel
