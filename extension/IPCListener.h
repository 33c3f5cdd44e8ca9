#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/result/Error.h"
#include "extension/ikev2/Ikev2ProfileService.h"
#include "extension/openvpn/OpenVPNPacketTunnelProvider.h"
#include "extension/PeerLog.h"
#include "extension/PeerPolicy.h"
#include "extension/SocketFolder.h"
#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLocalSocket;

namespace tanvex::extension {

class TunnelProfileStore;

// The helper's end of the IPC connection: a Unix socket (mode 0660, owned by the allowed user
// and group, in a folder checked all the way from "/") on which every peer is checked with
// SO_PEERCRED against the policy before a single byte is read. The first message must be the
// register handshake with our protocol version, within the register limit; anything else closes
// the connection, and so does a message that starts and is not complete within the stall limit,
// a message id outside the protocol's range (1 and up), and a client that leaves more output
// unread than the bound. Connections are capped per user and in all; the ones over a cap are
// told so and closed. A few connections are taken per turn of the event loop, so the clients
// served are answered however fast others connect. When no descriptor is left to accept with,
// connections are turned away (and that is logged) until there is one again: the socket keeps
// listening whatever happens. Every line a client can cause (connections turned away or dropped,
// unreadable messages, refused configurations, the tunnel's starts and stops) goes through the
// helper's PeerLog: once per user and reason an interval, with a count of the others, so that a
// user who connects, configures or starts as fast as it can does not fill the log; what a client
// sent is quoted, escaped and cut. A client is still told why each time, also why it is dropped.
//
// Each allowed user's profiles, credentials and tunnel are its own: a request acts on the profiles
// of the user who sent it; a tunnel's lines, failures, notices (what of the machine's network it
// could not set) and status reach only the clients of the user who started it (the others hear the
// status of their own profiles); and while one user's tunnel runs, another user's start is refused
// with the reason and its stop leaves it as it is.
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
        // Time a new connection has to register (on the kit's clock).
        qint64 registerLimitMs = 5000;
        // Connections served at once: from one user, and in all.
        int maxConnectionsPerUser = 16;
        int maxConnections = 64;
        // Output a client may leave unread before it is dropped: one message of the largest size.
        qint64 maxUnreadBytes = platform::tunnel::ipc::kMaxMessageBytes;
        // Wait before accepting again when not even a connection can be turned away.
        qint64 acceptRetryMs = 1000;
        // What clients cause is logged once per user and reason in this time (on the kit's clock):
        // the first at once, the others as a count at its end.
        qint64 logIntervalMs = PeerLog::kDefaultIntervalMs;
    };

    IPCListener(Settings settings, OpenVPNPacketTunnelProvider& provider, const TunnelProfileStore& store,
                Ikev2ProfileService* ikev2, QObject* parent = nullptr);
    ~IPCListener() override;
    Q_DISABLE_COPY_MOVE(IPCListener)

    // Starts listening for the application.
    [[nodiscard]] common::Result<void> startListener();

    [[nodiscard]] int clientCount() const { return static_cast<int>(m_clients.size()); }
    // Connections closed at once since the start: over a cap, not allowed, or without a
    // descriptor to serve them.
    [[nodiscard]] qint64 turnedAwayCount() const { return m_turnedAwayTotal; }

    // The observers the listener gives the OpenVPN provider and the IKEv2 service when it is made:
    // what a tunnel tells goes to the clients of the user whose tunnel it is. (Tests play a tunnel
    // through them.)
    [[nodiscard]] OpenVPNPacketTunnelProvider::Observer providerObserver();
    [[nodiscard]] Ikev2ProfileService::Observer ikev2Observer();
    // The helper shuts down: the clients of the user whose tunnel is up or on its way (OpenVPN's,
    // IKEv2's) are told that it ends with the helper (a HelperStopping failure). Call before the
    // tunnels are stopped.
    void tellStopping();

private:
    struct Client {
        QLocalSocket* socket = nullptr;
        platform::tunnel::ipc::FrameReader reader;
        bool registered = false;
        uid_t uid = 0;
        // The statuses the client was last told (its user's).
        std::int64_t sentStatus = -1;
        std::int64_t sentProfileStatus = -1;
        std::optional<common::coroutines::Clock::TimerId> stallTimer; // runs while a message is incomplete
        std::optional<common::coroutines::Clock::TimerId> registerTimer; // runs until the client registers
    };

    void acceptPending();
    enum class SpareResult { TurnedAway, NoneWaiting, Failed };
    SpareResult turnOneAwayWithTheSpare();
    void pauseAccepting();
    void admit(int fd);
    void turnAway(int fd, std::optional<uid_t> uid, const QByteArray& refusal, const char* why);
    // Logs `line` for `uid` (none: not known) once an interval per reason (a literal).
    void warnPerUser(std::optional<uid_t> uid, const char* reason, const QString& line);
    void dropWithWarning(QLocalSocket* socket, const char* reason, const QString& line);
    void onReadyRead(QLocalSocket* socket);
    void handle(QLocalSocket* socket, platform::tunnel::ipc::ClientEnvelope envelope);
    void handleConfigure(QLocalSocket* socket, std::int64_t id, const platform::tunnel::ipc::ConfigureRequest& request);
    void reply(QLocalSocket* socket, std::int64_t re, const platform::tunnel::ipc::HelperMessage& message);
    // To the registered clients of `user` (none: to nobody).
    void sendToUser(std::optional<uid_t> user, const platform::tunnel::ipc::HelperMessage& message);
    // Tells each registered client its user's statuses where they changed since it was last told.
    void publishStatuses();
    void sendToRegistered(const platform::tunnel::ipc::HelperMessage& message,
                          const std::function<bool(const Client&)>& to);
    bool send(QLocalSocket* socket, const QByteArray& frame);
    void refuseAndDrop(QLocalSocket* socket, const char* reason, const QString& why);
    void drop(QLocalSocket* socket);
    void watchForStall(QLocalSocket* socket, Client& client, bool completedOne);
    void closeListener();

    Settings m_settings;
    OpenVPNPacketTunnelProvider& m_provider;
    const TunnelProfileStore& m_store;
    Ikev2ProfileService* m_ikev2;
    std::optional<SocketFolder> m_folder; // the socket's folder, while listening
    QByteArray m_socketName;
    SocketFolder::Node m_socketNode; // the socket bound, told apart from one bound at its name later
    int m_listenFd = -1;
    int m_spareFd = -1; // held back, to turn a connection away when no other descriptor is free
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
    std::optional<common::coroutines::Clock::TimerId> m_acceptRetry;
    struct {
        QByteArray notAllowed, perUser, inAll, noDescriptor;
    } m_refusals; // the frames that tell a peer why it is turned away
    qint64 m_turnedAwayTotal = 0;
    std::shared_ptr<PeerLog> m_log; // shared with the provider and the IKEv2 service
    std::map<QLocalSocket*, Client> m_clients;
    std::shared_ptr<common::coroutines::Clock> m_clock;
};

} // namespace tanvex::extension
