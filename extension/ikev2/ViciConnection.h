#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/result/Error.h"
#include "extension/ikev2/ViciMessage.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QLocalSocket;

namespace tanvex::extension::vici {

// One connection to charon's VICI socket. Commands are answered in the order they were sent;
// events arrive between them. Every handler runs on the helper's main thread.
//
// Every command and subscription has a time limit (on the clock current at the connection's
// making): a charon that is stopped or hung still takes the connection and reads what is sent, but
// answers nothing. When one is not answered within its limit the connection ends (a later answer
// could no longer be told from the next one's): it and everything still awaited fail with a
// Timeout error, and the closed handler hears why.
class ViciConnection final : public QObject {
    Q_OBJECT

public:
    // How long charon may take to answer a command or a subscription, unless the command says.
    static constexpr qint64 kAnswerLimitMs = 10000;
    // The code of the failures of a connection that nothing took at the socket (no charon runs
    // there: no such socket, or one nobody listens on); other failures have none.
    static constexpr int kNoCharonThere = 1;

    explicit ViciConnection(QString socketPath, QObject* parent = nullptr);
    ~ViciConnection() override;
    Q_DISABLE_COPY_MOVE(ViciConnection)

    // Sends a command; `done` gets its response, or why there is none (also for a response
    // with "success = no": the error then carries its "errmsg"). `limitMs`: how long charon may
    // take to answer it (for a command that charon answers only once something is done, such as an
    // initiation, longer than the time charon is given for it).
    void request(QByteArray command, Section message, std::function<void(common::Result<Section>)> done,
                 qint64 limitMs = kAnswerLimitMs);
    // Subscribes to an event.
    void registerEvent(QByteArray event, std::function<void(common::Result<void>)> done,
                       qint64 limitMs = kAnswerLimitMs);
    void setEventHandler(std::function<void(const QByteArray&, const Section&)> handler)
    {
        m_onEvent = std::move(handler);
    }
    // Called once when the connection ends (also when it could not be made).
    void setClosedHandler(std::function<void(const QString&)> handler) { m_onClosed = std::move(handler); }
    // Whether the connection has ended: what is sent now fails at once.
    [[nodiscard]] bool isClosed() const { return m_failed; }
    // Forgets every handler and every answer still awaited: none of them is called any more
    // (also from inside one of them).
    void forget();

private:
    struct Pending {
        bool isEvent = false;
        QByteArray name;
        std::function<void(common::Result<Section>)> done;
        std::optional<common::coroutines::Clock::TimerId> limit;
    };
    void ensureConnected();
    void onReadyRead();
    void fail(const QString& why, common::ErrorKind kind = common::ErrorKind::Io, int code = 0);
    void send(const Packet& packet, Pending pending, qint64 limitMs);
    void cancelLimit(Pending& pending);
    void cancelLimits();

    QString m_socketPath;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    QLocalSocket* m_socket = nullptr;
    bool m_failed = false;
    bool m_connected = false;
    std::uint64_t m_forgotten = 0; // how often forget() was called
    QByteArray m_outbox;
    QByteArray m_buffer;
    std::deque<Pending> m_pending;
    std::function<void(const QByteArray&, const Section&)> m_onEvent;
    std::function<void(const QString&)> m_onClosed;
};

} // namespace tanvex::extension::vici
