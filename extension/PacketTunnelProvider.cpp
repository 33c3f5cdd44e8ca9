#include "extension/PacketTunnelProvider.h"

namespace tanvex::extension {

Q_LOGGING_CATEGORY(viewCycle, "com.corvane.pyrelle.OpenVPN")

void PacketTunnelProvider::startTunnelWithOptions(const std::optional<QVariantMap>& options,
                                                  std::function<void(std::optional<TunnelError>)> completionHandler)
{
    peerLog().write(viewCycle, QtDebugMsg, "a tunnel was started", QStringLiteral("Tunnel started"),
                    PeerLog::Naming::AsIs);
    OpenVPNPacketTunnelProvider::startTunnelWithOptions(options, [done = std::move(completionHandler)](
                                                                     std::optional<TunnelError> error) {
        done(std::move(error));
    });
}

void PacketTunnelProvider::stopTunnelWithReason(ProviderStopReason reason, std::function<void()> completionHandler)
{
    peerLog().write(viewCycle, QtDebugMsg, "a tunnel was stopped", QStringLiteral("Tunnel stoped: ") + toString(reason),
                    PeerLog::Naming::AsIs);
    OpenVPNPacketTunnelProvider::stopTunnelWithReason(reason, [done = std::move(completionHandler)]() { done(); });
}

} // namespace tanvex::extension
