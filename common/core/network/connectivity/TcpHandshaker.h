#pragma once

#include "common/core/coroutines/Task.h"

#include <QAbstractSocket>
#include <QString>

#include <functional>
#include <optional>

namespace tanvex::common::network {

// One plain TCP handshake (no TLS, no data): true once connected, false when refused or failed.
// A handshake without an answer waits until its caller is cancelled, which closes the socket.
class TcpHandshaker {
public:
    virtual ~TcpHandshaker() = default;
    [[nodiscard]] virtual coroutines::Task<bool> handshakeOk(QString host, quint16 port, bool physicalOnly) = 0;
};

// Over non-blocking sockets. `physicalOnly` binds the socket to the physical interface (outside
// any tunnel) when one is known; without one the socket follows the default route.
class SocketTcpHandshaker final : public TcpHandshaker {
public:
    using InterfaceLookup = std::function<std::optional<QString>(QAbstractSocket::NetworkLayerProtocol)>;

    // By default the first physical interface of the system (physicalInterfaceName).
    explicit SocketTcpHandshaker(InterfaceLookup physicalInterface = {});

    [[nodiscard]] coroutines::Task<bool> handshakeOk(QString host, quint16 port, bool physicalOnly) override;

private:
    InterfaceLookup m_physicalInterface;
};

} // namespace tanvex::common::network
