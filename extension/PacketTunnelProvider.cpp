#include "extension/PacketTunnelProvider.h"

namespace tanvex::extension {

Q_LOGGING_CATEGORY(viewCycle, "com.corvane.pyrelle.OpenVPN")

void PacketTunnelProvider::startTunnelWithOptions(const std::optional<QVariantMap>& options,
                                                  std::function<void(std::optional<TunnelError>)> completionHandler)
{
    qCDebug(viewCycle).noquote() << QStringLiteral("Tunnel started");
    OpenVPNPacketTunnelProvider::startTunnelWithOptions(options, [done = std::move(completionHandler)](
                                                                     std::optional<TunnelError> error) {
        done(std::move(error));
    });
}

void PacketTunnelProvider::stopTunnelWithReason(ProviderStopReason reason, std::function<void()> completionHandler)
{
    qCDebug(viewCycle).noquote() << QStringLiteral("Tunnel stoped: ") + toString(reason);
    OpenVPNPacketTunnelProvider::stopTunnelWithReason(reason, [done = std::move(completionHandler)]() { done(); });
}

} // namespace tanvex::extension
