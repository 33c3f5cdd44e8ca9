#pragma once

#include <QByteArray>
#include <QString>

#include "platform/tunnel/ConfigureOutcome.h"
#include "platform/tunnel/TunnelNotice.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace tanvex::shell {

// What the adapter hears from the tunnel framework.
class TunnelFrameworkEvents {
public:
    virtual ~TunnelFrameworkEvents() = default;
    virtual void vpnManagerLogs(const std::optional<QString>& log) = 0;
    virtual void vpnManagerConnectionFailed(const QString& localizedDescription) = 0;
    // Something to tell the user about the tunnel (VPNManagerDelegate::VpnManagerNotice).
    virtual void vpnManagerNotice(platform::tunnel::TunnelNotice notice) = 0;
    // A text from the packet-tunnel helper over the IPC connection; no answer is expected.
    virtual void promptUserWithAboutFlow(const QString& text) = 0;
};

// The tunnel framework as the adapter uses it: the shared VPN manager and IPC connection bound
// to the packet-tunnel helper. Statuses are raw numbers (0 invalid ... 5 disconnecting).
class TunnelFramework {
public:
    virtual ~TunnelFramework() = default;
    virtual void setDelegate(TunnelFrameworkEvents* events) = 0;
    [[nodiscard]] virtual std::optional<std::int64_t> vpnStatus() const = 0;
    [[nodiscard]] virtual std::function<void(std::int64_t)> onVPNStatusChange() const = 0;
    virtual void setOnVPNStatusChange(std::function<void(std::int64_t)> handler) = 0;
    virtual void setCredentials(const QByteArray& username, const QByteArray& password) = 0;
    virtual void configureVPN(const std::optional<QByteArray>& openVPNConfiguration, const QString& deviceID,
                              const QString& tokenInfo,
                              std::function<void(platform::tunnel::ConfigureOutcome)> callback) = 0;
    // The callback runs only when starting fails (a missing helper included).
    virtual void connectVPN(std::function<void(const std::optional<QString>&)> callback) = 0;
    virtual void disconnectVPN(std::function<void()> callback) = 0;
    // Registers the adapter with the helper of `extensionIdentifier`; completion on any thread.
    virtual void registerWithExtension(const QString& extensionIdentifier, std::function<void(bool)> completion) = 0;
};

// "invalid", "disconnected", "connecting", "connected", "reasserting", "disconnecting".
[[nodiscard]] QString vpnStatusText(std::int64_t raw);
// The raw number when it names a status, else 0 (invalid).
[[nodiscard]] std::int64_t normalizedVpnStatus(std::int64_t raw);

} // namespace tanvex::shell
