#include "extension/PacketTunnelProvider.h"

namespace tanvex::extension {

Q_LOGGING_CATEGORY(viewCycle, "com.corvane.pyrelle.OpenVPN")

void PacketTunnelProvider::startTunnelWithOptions(uid_t user, const std::optional<QVariantMap>& options,
                                                  std::function<void(std::optional<TunnelError>)> completionHandler)
{
    // Said once openvpn runs: a start that fails at once says why in its answer (and the helper's
    // log, where that is something of the helper's).
    OpenVPNPacketTunnelProvider::startTunnelWithOptions(user, options,
                                                        [log = sharedPeerLog(), user,
                                                         done = std::move(completionHandler)](
                                                            std::optional<TunnelError> error) {
                                                            if (!error) {
                                                                log->write(viewCycle, QtDebugMsg, user,
                                                                           "a tunnel was started",
                                                                           QStringLiteral("Tunnel started"),
                                                                           PeerLog::Naming::AsIs);
                                                            }
                                                            done(std::move(error));
                                                        });
}

void PacketTunnelProvider::stopTunnelWithReason(ProviderStopReason reason, std::function<void()> completionHandler)
{
    // A stop with no tunnel to stop stopped nothing.
    if (const auto owner = tunnelOwner(); owner) {
        peerLog().write(viewCycle, QtDebugMsg, *owner, "a tunnel was stopped",
                        QStringLiteral("Tunnel stoped: ") + toString(reason), PeerLog::Naming::AsIs);
    }
    OpenVPNPacketTunnelProvider::stopTunnelWithReason(reason, [done = std::move(completionHandler)]() { done(); });
}

} // namespace tanvex::extension
