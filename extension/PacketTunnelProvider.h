#pragma once

#include "extension/OpenVPNPacketTunnelProvider.h"

#include <QLoggingCategory>

namespace tanvex::extension {

// The log handle of the provider.
Q_DECLARE_LOGGING_CATEGORY(viewCycle)

// The extension's provider: the framework's OpenVPN provider, logging each start and stop.
class PacketTunnelProvider final : public OpenVPNPacketTunnelProvider {
public:
    using OpenVPNPacketTunnelProvider::OpenVPNPacketTunnelProvider;

    void startTunnelWithOptions(const std::optional<QVariantMap>& options,
                                std::function<void(std::optional<TunnelError>)> completionHandler) override;
    void stopTunnelWithReason(ProviderStopReason reason, std::function<void()> completionHandler) override;
};

} // namespace tanvex::extension
