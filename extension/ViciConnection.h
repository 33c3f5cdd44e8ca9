#pragma once

#include "common/core/result/Error.h"
#include "extension/ViciMessage.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

class QLocalSocket;

namespace tanvex::extension::vici {

// One connection to charon's VICI socket. Commands are answered in the order they were sent;
// events arrive between them. Every handler runs on the helper's main thread.
class ViciConnection final : public QObject {
    Q_OBJECT

public:
    explicit ViciConnection(QString socketPath, QObject* parent = nullptr);
    ~ViciConnection() override;
    Q_DISABLE_COPY_MOVE(ViciConnection)

    // Sends a command; `done` gets its response, or why there is none (also for a response
    // with "success = no": the error then carries its "errmsg").
    void request(QByteArray command, Section message, std::function<void(common::Result<Section>)> done);
    // Subscribes to an event.
    void registerEvent(QByteArray event, std::function<void(common::Result<void>)> done);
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
    };
    void ensureConnected();
    void onReadyRead();
    void fail(const QString& why);
    void send(const Packet& packet, Pending pending);

    QString m_socketPath;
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
