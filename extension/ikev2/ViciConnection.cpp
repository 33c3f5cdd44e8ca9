/*
 * Talks to charon over one local socket, which the first send opens from the event loop. Packets
 * sent before the socket is connected gather in m_outbox, and later ones are written straight
 * away. Answers carry no id that is used here: each is matched to the front of m_pending, so
 * entries must be queued in the order their packets are written. Events bypass that queue and go
 * to m_onEvent. Socket errors, malformed packets and expired limits all end in fail(), which is
 * final: m_failed stays set and later sends are refused.
 */
#include "extension/ikev2/ViciConnection.h"

#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

namespace tanvex::extension::vici {

using common::ErrorKind;

namespace {
// 4 MiB (4,194,304 bytes). A longer announced length is refused as soon as the header is read,
// before m_buffer grows to hold such a packet.
constexpr quint32 kMaxPacket = 4U << 20;
}

ViciConnection::ViciConnection(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_clock(common::coroutines::clockPtr())
{
}

// Waiting callbacks are dropped without being called. The socket's signals are cut before abort(),
// which could otherwise report the disconnect to an object being destroyed.
ViciConnection::~ViciConnection()
{
    cancelLimits();
    m_pending.clear();
    m_onClosed = {};
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void ViciConnection::forget()
{
    // fail() walks a local copy of the queue, which clearing m_pending does not reach; the changed
    // count tells it to stop calling callbacks.
    ++m_forgotten;
    cancelLimits();
    m_pending.clear();
    m_onEvent = {};
    m_onClosed = {};
}

void ViciConnection::ensureConnected()
{
    // After a failure m_socket is null again, so m_failed is what prevents a second connection.
    if (m_socket || m_failed) {
        return;
    }
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &ViciConnection::onReadyRead);
    // Queued: the socket may report inside its own calls, where it must not be torn down.
    QPointer<QLocalSocket> reporting = m_socket;
    connect(
        m_socket, &QLocalSocket::errorOccurred, this,
        [this, reporting](QLocalSocket::LocalSocketError error) {
            // A queued report can arrive after fail() has let go of the socket: the pointer is
            // then null or no longer m_socket, and the report is ignored.
            if (reporting && reporting == m_socket) {
                // Only a failure before the connection stood counts as nobody listening; the code
                // lets the caller tell that from a connection that broke.
                const bool nobody = !m_connected && (error == QLocalSocket::ServerNotFoundError ||
                                                     error == QLocalSocket::ConnectionRefusedError);
                fail(QStringLiteral("charon's VICI socket %1: %2").arg(m_socketPath, reporting->errorString()),
                     ErrorKind::Io, nobody ? kNoCharonThere : 0);
            }
        },
        Qt::QueuedConnection);
    connect(
        m_socket, &QLocalSocket::disconnected, this,
        [this, reporting]() {
            if (reporting && reporting == m_socket) {
                fail(QStringLiteral("charon closed the VICI connection"));
            }
        },
        Qt::QueuedConnection);
    connect(m_socket, &QLocalSocket::connected, this, [this]() {
        m_connected = true;
        m_socket->write(std::exchange(m_outbox, {}));
    });
    // Connect from the event loop so that no failure is reported inside the caller.
    QPointer<QLocalSocket> socket = m_socket;
    QMetaObject::invokeMethod(
        this,
        [this, socket]() {
            if (socket && socket == m_socket) {
                m_socket->connectToServer(m_socketPath);
            }
        },
        Qt::QueuedConnection);
}

void ViciConnection::cancelLimit(Pending& pending)
{
    if (pending.limit) {
        m_clock->cancelTimer(*std::exchange(pending.limit, std::nullopt));
    }
}

void ViciConnection::cancelLimits()
{
    for (Pending& pending : m_pending) {
        cancelLimit(pending);
    }
}

void ViciConnection::send(const Packet& packet, Pending pending, qint64 limitMs)
{
    auto bytes = encodePacket(packet);
    if (!bytes) {
        auto done = std::move(pending.done);
        // Reported from the event loop, so that `done` does not run inside the caller's own send.
        QMetaObject::invokeMethod(
            this, [done, e = bytes.error()]() { done(common::failure(e)); }, Qt::QueuedConnection);
        return;
    }
    if (m_failed) {
        auto done = std::move(pending.done);
        QMetaObject::invokeMethod(
            this, [done]() { done(common::failure(ErrorKind::Io, QStringLiteral("the VICI connection is closed"))); },
            Qt::QueuedConnection);
        return;
    }
    // Answers come in order: the limit of one that charon leaves unanswered ends the connection.
    pending.limit = m_clock->startTimer(limitMs, [this, name = pending.name, limitMs]() {
        fail(QStringLiteral("charon did not answer \"%1\" within %2 s")
                 .arg(QString::fromUtf8(name), QString::number(double(limitMs) / 1000, 'g', 4)),
             ErrorKind::Timeout);
    });
    m_pending.push_back(std::move(pending));
    ensureConnected();
    if (m_connected) {
        m_socket->write(*bytes);
    } else {
        m_outbox += *bytes;
    }
}

void ViciConnection::request(QByteArray command, Section message, std::function<void(common::Result<Section>)> done,
                             qint64 limitMs)
{
    // The name is copied into the packet because the Pending below takes the original for its
    // error texts.
    Packet p{PacketType::CmdRequest, command, std::move(message)};
    send(p, Pending{false, std::move(command), std::move(done), std::nullopt}, limitMs);
}

void ViciConnection::registerEvent(QByteArray event, std::function<void(common::Result<void>)> done, qint64 limitMs)
{
    Packet p{PacketType::EventRegister, event, {}};
    send(p,
         Pending{true, std::move(event),
                 [done = std::move(done)](common::Result<Section> r) {
                     if (!r) {
                         done(common::failure(r.error()));
                     } else {
                         done({});
                     }
                 },
                 std::nullopt},
         limitMs);
}

void ViciConnection::onReadyRead()
{
    // A callback may delete this object. The loop therefore tests `self` before it touches a
    // member, and a null m_socket ends it after fail().
    QPointer<ViciConnection> self = this;
    m_buffer += m_socket->readAll();
    while (self && m_socket && m_buffer.size() >= 4) {
        const quint32 len = qFromBigEndian<quint32>(m_buffer.constData());
        if (len == 0 || len > kMaxPacket) {
            fail(QStringLiteral("charon sent a malformed VICI packet"));
            return;
        }
        // The length excludes its own 4 bytes: with 5 announced and 7 buffered, only 3 of the body
        // are there, so the rest is awaited. At 9 the packet is complete.
        if (quint32(m_buffer.size()) - 4 < len) {
            return;
        }
        auto packet = decodePacket(m_buffer.mid(4, len));
        m_buffer.remove(0, 4 + qsizetype(len));
        if (!packet) {
            fail(packet.error().message);
            return;
        }
        if (packet->type == PacketType::Event) {
            if (m_onEvent) {
                m_onEvent(packet->name, packet->message);
            }
            continue;
        }
        if (m_pending.empty()) {
            fail(QStringLiteral("charon sent an answer nobody asked for"));
            return;
        }
        // Taken off the queue before its callback runs, so that the callback can send again or
        // call forget() without disturbing this entry.
        Pending pending = std::move(m_pending.front());
        m_pending.pop_front();
        cancelLimit(pending);
        switch (packet->type) {
        case PacketType::CmdResponse: {
            // An answer without "success" counts as a success. With "success" set to "no" and no
            // "errmsg", the error reads "<command>: failed".
            const auto success = packet->message.value("success");
            if (success && *success != "yes") {
                const auto msg = packet->message.value("errmsg").value_or("failed");
                pending.done(
                    common::failure(ErrorKind::Unexpected, QStringLiteral("%1: %2").arg(QString::fromUtf8(pending.name),
                                                                                        QString::fromUtf8(msg))));
            } else {
                pending.done(std::move(packet->message));
            }
            break;
        }
        case PacketType::EventConfirm: pending.done(Section{}); break;
        case PacketType::CmdUnknown:
        case PacketType::EventUnknown:
            // Only this request fails; the connection goes on serving the others.
            pending.done(
                common::failure(ErrorKind::Unsupported,
                                QStringLiteral("charon does not know \"%1\"").arg(QString::fromUtf8(pending.name))));
            break;
        default: fail(QStringLiteral("charon sent an unexpected VICI packet")); return;
        }
    }
}

void ViciConnection::fail(const QString& why, ErrorKind kind, int code)
{
    if (m_failed) {
        return;
    }
    // Set before any callback runs, so that a request sent from one is refused instead of opening
    // a new socket.
    m_failed = true;
    cancelLimits();
    QPointer<ViciConnection> self = this;
    if (m_socket) {
        // Disconnected first, so that abort() does not report back here. Deletion is deferred
        // because this may run inside the socket's own readyRead.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    auto pending = std::exchange(m_pending, {});
    const std::uint64_t forgotten = m_forgotten;
    for (auto& p : pending) {
        // The previous callback may have deleted this object or called forget(); `self` comes
        // first because m_forgotten is gone with the object.
        if (!self || m_forgotten != forgotten) {
            return;
        }
        p.done(common::failure(kind, why, code));
    }
    if (self && m_onClosed) {
        // Moved to a local, so that it is called once and may itself delete this object.
        auto closed = std::exchange(m_onClosed, {});
        closed(why);
    }
}

} // namespace tanvex::extension::vici
