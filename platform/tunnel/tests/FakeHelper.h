#pragma once

// A stand-in for the packet-tunnel helper that speaks the real protocol over a real Unix
// socket, scripted by the test. It runs on the test's main thread.

#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLocalSocket;

namespace tanvex::platform::tunnel::testing {

class FakeHelper final : public QObject {
    Q_OBJECT

public:
    enum class Handshake { Accept, Refuse, WrongVersion, Silent };

    // Listens at `socketPath` (removed first).
    explicit FakeHelper(QString socketPath);
    ~FakeHelper() override;

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }

    void setHandshake(Handshake h) { m_handshake = h; }
    // Status and profile status reported in the handshake answer.
    void setStatus(std::int64_t status) { m_status = status; }
    void setProfileStatus(std::int64_t status) { m_profileStatus = status; }
    void setConfigureError(std::optional<ipc::TunnelError> e) { m_configureError = std::move(e); }
    void setConnectError(std::optional<ipc::TunnelError> e) { m_connectError = std::move(e); }
    // Pushed after a successful connect answer (default 2, 3) and before the disconnect answer (5, 1).
    void setConnectStatuses(std::vector<std::int64_t> s) { m_connectStatuses = std::move(s); }
    void setDisconnectStatuses(std::vector<std::int64_t> s) { m_disconnectStatuses = std::move(s); }
    void setLastDisconnect(bool hasProfile, std::optional<ipc::TunnelError> error)
    {
        m_lastDisconnect = ipc::LastDisconnectErrorReply{hasProfile, std::move(error)};
    }
    // A custom answer for a request type (kType), replacing the built-in one.
    void setAnswer(const QString& requestType, std::function<ipc::HelperMessage(const ipc::ClientMessage&)> answer)
    {
        m_answers[requestType] = std::move(answer);
    }

    // Sends `message` as a push to every registered connection.
    void push(const ipc::HelperMessage& message);
    // Closes every connection.
    void dropClients();

    // Requests received after the handshake, in order.
    [[nodiscard]] const std::vector<ipc::ClientMessage>& received() const { return m_received; }
    [[nodiscard]] int registeredClients() const;
    [[nodiscard]] int handshakes() const { return m_handshakes; }

private:
    struct Client {
        QLocalSocket* socket = nullptr;
        ipc::FrameReader reader;
        bool registered = false;
    };
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void handle(Client& client, ipc::ClientEnvelope envelope);
    void send(QLocalSocket* socket, std::int64_t re, const ipc::HelperMessage& message);

    QString m_socketPath;
    QLocalServer m_server;
    std::map<QLocalSocket*, Client> m_clients;
    Handshake m_handshake = Handshake::Accept;
    std::int64_t m_status = 1;
    std::int64_t m_profileStatus = 0;
    std::optional<ipc::TunnelError> m_configureError;
    std::optional<ipc::TunnelError> m_connectError;
    std::vector<std::int64_t> m_connectStatuses{2, 3};
    std::vector<std::int64_t> m_disconnectStatuses{5, 1};
    ipc::LastDisconnectErrorReply m_lastDisconnect;
    std::map<QString, std::function<ipc::HelperMessage(const ipc::ClientMessage&)>> m_answers;
    std::vector<ipc::ClientMessage> m_received;
    int m_handshakes = 0;
};

} // namespace tanvex::platform::tunnel::testing
