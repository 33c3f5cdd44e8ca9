#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/result/Error.h"
#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sys/types.h>

class QLocalSocket;

namespace tanvex::platform::tunnel {

// One connection to the packet-tunnel helper, on the thread that created it. It connects on
// demand, checks that the peer runs as the helper's user (root) before a single byte goes out,
// registers first (the version handshake), then sends requests and matches replies by id. Every
// handler is called on that thread, never from inside the call that registered it.
class HelperClient final : public QObject {
    Q_OBJECT

public:
    using RegisteredHandler = std::function<void(common::Result<ipc::RegisteredReply>)>;
    using ReplyHandler = std::function<void(common::Result<ipc::HelperMessage>)>;
    using PushHandler = std::function<void(const ipc::HelperMessage&)>;
    using LostHandler = std::function<void(const common::Error&)>;

    explicit HelperClient(QString socketPath, QObject* parent = nullptr);
    ~HelperClient() override;
    Q_DISABLE_COPY_MOVE(HelperClient)

    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }
    [[nodiscard]] bool isRegistered() const { return m_state == State::Registered; }

    // Connects and registers unless already registered; `done` gets the handshake answer or
    // why there is none (helper not running, refused, connection lost).
    void ensureRegistered(RegisteredHandler done);
    // Sends `message` once registered (registering first when needed); `done` gets the
    // helper's answer, or the error that prevented one. A null `done` sends without waiting.
    void request(ipc::ClientMessage message, ReplyHandler done);
    // From now on, a connection that ends or cannot be made is made again by itself, after a wait
    // that doubles from kFirstRetryMs to kLastRetryMs (on the coroutine kit's clock); it starts
    // over when a registration ends that lasted longer than the wait reached by then. The
    // registered handler hears the helper's state each time.
    void keepConnected();
    // Closes the connection (and stops keeping it); pending handlers get an error.
    void close();

    static constexpr qint64 kFirstRetryMs = 250;
    static constexpr qint64 kLastRetryMs = 5000;

    // The user the helper runs as: root. Nothing goes to a peer of another user, not even the
    // handshake: whoever could listen at the socket's path would get the account's credentials.
    // Stand-ins for the helper in tests that run without root name the test's own user here.
    static void setHelperUid(uid_t uid);

    // Called after every successful handshake (also one started by `request`).
    void setRegisteredHandler(std::function<void(const ipc::RegisteredReply&)> handler)
    {
        m_onRegistered = std::move(handler);
    }
    // Pushed messages (status, log, failure, notice, profileStatus).
    void setPushHandler(PushHandler handler) { m_onPush = std::move(handler); }
    // The registered connection ended.
    void setLostHandler(LostHandler handler) { m_onLost = std::move(handler); }

private:
    enum class State { Idle, Connecting, Registering, Registered };
    struct Queued {
        ipc::ClientMessage message;
        ReplyHandler done;
    };

    void startConnecting();
    void onConnected();
    void onReadyRead();
    void onSocketGone(const QString& why);
    void handleMessage(ipc::HelperEnvelope envelope);
    void send(std::int64_t id, const ipc::ClientMessage& message);
    void failAll(const common::Error& error, bool wasRegistered);
    void flushQueue();
    void reconnectLater();

    QString m_socketPath;
    QLocalSocket* m_socket = nullptr;
    State m_state = State::Idle;
    ipc::FrameReader m_reader;
    std::int64_t m_nextId = 1;
    std::int64_t m_registerId = 0;
    ipc::RegisteredReply m_registered;
    std::vector<RegisteredHandler> m_registerWaiters;
    std::deque<Queued> m_queue;
    std::map<std::int64_t, ReplyHandler> m_pending;
    std::function<void(const ipc::RegisteredReply&)> m_onRegistered;
    PushHandler m_onPush;
    LostHandler m_onLost;
    bool m_keepConnected = false;
    qint64 m_retryMs = kFirstRetryMs; // the next wait
    qint64 m_registeredAtMs = 0; // when the current registration began
    std::optional<common::coroutines::Clock::TimerId> m_retry;
    std::shared_ptr<common::coroutines::Clock> m_clock;
};

} // namespace tanvex::platform::tunnel
