#include "platform/tunnel/tests/FakeHelper.h"

#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/TunnelMessageCodec.h"

#include <QLocalSocket>

#include <unistd.h>

namespace tanvex::platform::tunnel::testing {

FakeHelper::FakeHelper(QString socketPath) : m_socketPath(std::move(socketPath))
{
    HelperClient::setHelperUid(::geteuid()); // the stand-in runs as the test's user, root or not
    QLocalServer::removeServer(m_socketPath);
    connect(&m_server, &QLocalServer::newConnection, this, &FakeHelper::onNewConnection);
    m_server.listen(m_socketPath);
}

FakeHelper::~FakeHelper()
{
    for (auto& [socket, client] : m_clients) {
        socket->disconnect(this);
    }
    m_server.close();
}

int FakeHelper::registeredClients() const
{
    int n = 0;
    for (const auto& [socket, client] : m_clients) {
        n += client.registered ? 1 : 0;
    }
    return n;
}

void FakeHelper::onNewConnection()
{
    while (auto* socket = m_server.nextPendingConnection()) {
        m_clients[socket].socket = socket;
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() {
            m_clients.erase(socket);
            socket->deleteLater();
        });
    }
}

void FakeHelper::onReadyRead(QLocalSocket* socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end()) {
        return;
    }
    it->second.reader.append(socket->readAll());
    while (true) {
        auto found = m_clients.find(socket);
        if (found == m_clients.end()) {
            return;
        }
        auto body = found->second.reader.next();
        if (!body) {
            return;
        }
        if (!*body) {
            socket->abort();
            return;
        }
        auto envelope = ipc::decodeClientMessage(**body);
        if (!envelope) {
            socket->abort();
            return;
        }
        handle(found->second, std::move(*envelope));
    }
}

void FakeHelper::handle(Client& client, ipc::ClientEnvelope envelope)
{
    QLocalSocket* socket = client.socket;
    if (!client.registered) {
        if (!std::holds_alternative<ipc::RegisterRequest>(envelope.message)) {
            socket->abort();
            return;
        }
        ++m_handshakes;
        switch (m_handshake) {
        case Handshake::Silent: return;
        case Handshake::Refuse:
            send(socket, envelope.id, ipc::RefusedReply{QStringLiteral("not allowed")});
            socket->disconnectFromServer();
            return;
        case Handshake::WrongVersion:
            send(socket, envelope.id, ipc::RegisteredReply{ipc::kProtocolVersion + 1, m_status, m_profileStatus});
            return;
        case Handshake::Accept:
            client.registered = true;
            send(socket, envelope.id, ipc::RegisteredReply{ipc::kProtocolVersion, m_status, m_profileStatus});
            return;
        }
    }
    m_received.push_back(envelope.message);
    const QString type = std::visit([](const auto& m) { return QString::fromLatin1(std::decay_t<decltype(m)>::kType); },
                                    envelope.message);
    if (auto custom = m_answers.find(type); custom != m_answers.end()) {
        send(socket, envelope.id, custom->second(envelope.message));
        return;
    }
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, ipc::ConfigureRequest>) {
                send(socket, envelope.id, ipc::Reply{!m_configureError, m_configureError});
            } else if constexpr (std::is_same_v<M, ipc::ConnectRequest>) {
                send(socket, envelope.id, ipc::Reply{!m_connectError, m_connectError});
                if (!m_connectError) {
                    for (auto s : m_connectStatuses) {
                        m_status = s;
                        push(ipc::StatusEvent{s});
                    }
                }
            } else if constexpr (std::is_same_v<M, ipc::DisconnectRequest>) {
                for (auto s : m_disconnectStatuses) {
                    m_status = s;
                    push(ipc::StatusEvent{s});
                }
                send(socket, envelope.id, ipc::Reply{true, std::nullopt});
            } else if constexpr (std::is_same_v<M, ipc::LastDisconnectErrorRequest>) {
                send(socket, envelope.id, m_lastDisconnect);
            } else if constexpr (std::is_same_v<M, ipc::ProfileLoadRequest>) {
                send(socket, envelope.id, ipc::ProfileReply{});
            } else {
                send(socket, envelope.id, ipc::Reply{true, std::nullopt});
            }
        },
        envelope.message);
}

void FakeHelper::send(QLocalSocket* socket, std::int64_t re, const ipc::HelperMessage& message)
{
    socket->write(ipc::frameMessage(ipc::encodeMessage(ipc::HelperEnvelope{re, message})));
}

void FakeHelper::push(const ipc::HelperMessage& message)
{
    for (auto& [socket, client] : m_clients) {
        if (client.registered) {
            send(socket, 0, message);
        }
    }
}

void FakeHelper::dropClients()
{
    std::vector<QLocalSocket*> sockets;
    for (auto& [socket, client] : m_clients) {
        sockets.push_back(socket);
    }
    for (auto* s : sockets) {
        s->abort();
    }
}

} // namespace tanvex::platform::tunnel::testing
