#pragma once

#include "extension/openvpn/OpenVPNPacketTunnelProvider.h"

#include <QLoggingCategory>

namespace tanvex::extension {

// The log handle of the provider.
Q_DECLARE_LOGGING_CATEGORY(viewCycle)

// The extension's provider: the framework's OpenVPN provider, logging each start that started a
// tunnel and each stop that stopped one.
class PacketTunnelProvider final : public OpenVPNPacketTunnelProvider {
public:
    using OpenVPNPacketTunnelProvider::OpenVPNPacketTunnelProvider;

    void startTunnelWithOptions(uid_t user, const std::optional<QVariantMap>& options,
                                std::function<void(std::optional<TunnelError>)> completionHandler) override;
    void stopTunnelWithReason(ProviderStopReason reason, std::function<void()> completionHandler) override;
};

} // namespace tanvex::extension
