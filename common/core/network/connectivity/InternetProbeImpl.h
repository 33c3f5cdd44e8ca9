#pragma once

#include "common/core/network/connectivity/InternetProbe.h"
#include "common/core/network/connectivity/TcpHandshaker.h"

#include <QList>
#include <QString>

namespace tanvex::common::network {

struct ProbeTarget {
    QString host; // an IP literal
    quint16 port = 0;

    friend bool operator==(const ProbeTarget&, const ProbeTarget&) = default;
};

// The defaults of the probe-target setting: three public DNS resolvers that accept TCP, two on
// port 443 and one on port 53.
[[nodiscard]] QList<ProbeTarget> defaultProbeTargets();

inline constexpr qint64 kProbeTimeoutMs = 3000;

// Races plain TCP handshakes to the targets, each twice at once (bound to the physical
// interface, then over the default route, which may be the tunnel). The first handshake that
// completes answers yes and cancels the rest; all failing answers no at once; otherwise no
// after kProbeTimeoutMs. Every socket a check opened is closed when it ends.
class InternetProbeImpl final : public InternetProbe {
public:
    explicit InternetProbeImpl(QList<ProbeTarget> probeTargets = defaultProbeTargets(),
                               std::shared_ptr<TcpHandshaker> handshaker = std::make_shared<SocketTcpHandshaker>());

    [[nodiscard]] coroutines::Flow<std::monostate> lateAnswers() const override;
    [[nodiscard]] coroutines::Task<bool> check() override;

private:
    QList<ProbeTarget> m_probeTargets;
    std::shared_ptr<TcpHandshaker> m_handshaker;
};

} // namespace tanvex::common::network
