#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/result/Error.h"
#include "extension/PeerPolicy.h"
#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QLocalSocket;

namespace tanvex::extension {

class Ikev2ProfileService;
class OpenVPNPacketTunnelProvider;
class TunnelProfileStore;

// The helper's end of the IPC connection: a Unix socket (mode 0660, owned by the allowed user
// and group) on which every peer is checked with SO_PEERCRED against the policy before a
// single byte is read. The first message must be the register handshake with our protocol
// version; anything else closes the connection, and so does a message that starts and is not
// complete within the stall limit.
class IPCListener final : public QObject {
    Q_OBJECT

public:
    struct Settings {
        QString socketPath;
        PeerPolicy policy;
        std::optional<uid_t> socketOwner; // chown the socket to these (root keeps it otherwise)
        std::optional<gid_t> socketGroup;
        // Time a started message may take to arrive whole (on the kit's clock).
        qint64 frameStallLimitMs = 10000;
    };

    IPCListener(Settings settings, OpenVPNPacketTunnelProvider& provider, const TunnelProfileStore& store,
                Ikev2ProfileService* ikev2, QObject* parent = nullptr);
    ~IPCListener() override;
    Q_DISABLE_COPY_MOVE(IPCListener)

    // Starts listening for the application.
    [[nodiscard]] common::Result<void> startListener();

    [[nodiscard]] int clientCount() const { return static_cast<int>(m_clients.size()); }

private:
    struct Client {
        QLocalSocket* socket = nullptr;
        platform::tunnel::ipc::FrameReader reader;
        bool registered = false;
        uid_t uid = 0;
        std::optional<common::coroutines::Clock::TimerId> stallTimer; // runs while a message is incomplete
    };

    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void handle(QLocalSocket* socket, platform::tunnel::ipc::ClientEnvelope envelope);
    void handleConfigure(QLocalSocket* socket, std::int64_t id, const platform::tunnel::ipc::ConfigureRequest& request);
    void reply(QLocalSocket* socket, std::int64_t re, const platform::tunnel::ipc::HelperMessage& message);
    void broadcast(const platform::tunnel::ipc::HelperMessage& message);
    void drop(QLocalSocket* socket);
    void watchForStall(QLocalSocket* socket, Client& client, bool completedOne);

    Settings m_settings;
    OpenVPNPacketTunnelProvider& m_provider;
    const TunnelProfileStore& m_store;
    Ikev2ProfileService* m_ikev2;
    QLocalServer m_server;
    std::map<QLocalSocket*, Client> m_clients;
    std::shared_ptr<common::coroutines::Clock> m_clock;
};

} // namespace tanvex::extension
