#pragma once

#include "common/core/result/Error.h"
#include "platform/tunnel/ConfigureOutcome.h"
#include "platform/tunnel/TunnelMessages.h"
#include "platform/tunnel/VPNCredentials.h"
#include "platform/tunnel/VPNManagerDelegate.h"
#include "platform/tunnel/VPNStatus.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::platform::tunnel {

class HelperClient;

// The application's handle on the OpenVPN tunnel, run by the packet-tunnel helper. Every call
// returns at once; its callback and every report run later on the calling (main) thread:
//   configureVPN  -> callback(outcome): stored, or why not (no answer, refused, not stored; the
//                    reason also goes to the delegate's VpnManagerLogs);
//   connectVPN    -> callback(text) only when the start failed (helper missing, no profile,
//                    refused configuration); progress shows only through onVPNStatusChange;
//   disconnectVPN -> callback() once the tunnel is down (or nothing was running / no helper).
// When the connection to the helper ends while the tunnel is up or on its way up (the helper was
// killed, ended, or its socket closed), or the helper says it shuts down (a HelperStopping failure),
// the delegate hears that the tunnel ended because the helper stopped, once (a failure and the
// HelperStopped notice), unless a disconnect was asked for since the last connect. When a tunnel
// that had come up (connected) since the last connect ends by itself, the helper still running (its
// failure of openvpn's end: killed, or ended on an error of its own), the delegate hears the
// failure and, once, the TunnelEnded notice; a connect that fails before it was up is only a
// failure (the connect's caller tells it). The helper pushes the notices and failures of the user's
// tunnel to each of the user's connections, the profile store's too: those that come while no
// tunnel is up or on its way are the user's IKEv2 connection's, which the profile store tells, and
// go nowhere here, but for the failure that tells how the OpenVPN tunnel that was up ended (it
// comes right after its status said it was down).
class VPNManager final {
public:
    // A manager talking to the helper listening at `socketPath`.
    explicit VPNManager(QString socketPath);
    ~VPNManager();
    VPNManager(const VPNManager&) = delete;
    VPNManager& operator=(const VPNManager&) = delete;

    // Binds `shared()` (and IPCConnection::shared()) to the helper of the extension; called
    // once, first. The helper listens at defaultSocketPath(identifier) unless told otherwise.
    static void setup(const QString& openvpnPackettunnelIdentifier, const QString& appGroupIdentifier);
    static void setup(const QString& openvpnPackettunnelIdentifier, const QString& appGroupIdentifier,
                      const QString& socketPath);
    // The one manager; before setup its calls fail with a clear error.
    static VPNManager& shared();
    // "/run/<identifier>/tunnel.sock".
    [[nodiscard]] static QString defaultSocketPath(const QString& extensionIdentifier);
    [[nodiscard]] static QString boundExtensionIdentifier();
    [[nodiscard]] static QString boundSocketPath();

    // Not owned; must outlive the manager or be replaced first.
    void setDelegate(VPNManagerDelegate* delegate) { m_delegate = delegate; }
    // Used by the next configureVPN.
    void setCredentials(VPNCredentials credentials) { m_credentials = std::move(credentials); }

    void configureVPN(const std::optional<QByteArray>& openVPNConfiguration, const QString& deviceID,
                      const QString& tokenInfo, std::function<void(ConfigureOutcome)> callback);
    void connectVPN(std::function<void(std::optional<QString>)> callback);
    void disconnectVPN(std::function<void()> callback = {});

    [[nodiscard]] const std::function<void(VPNStatus)>& onVPNStatusChange() const { return m_onVPNStatusChange; }
    void setOnVPNStatusChange(std::function<void(VPNStatus)> handler) { m_onVPNStatusChange = std::move(handler); }
    // The current status; none before the helper told any.
    [[nodiscard]] std::optional<VPNStatus> vpnStatus() const { return m_status; }

    // The saved profile's last disconnect error, as the helper keeps it.
    void fetchLastDisconnectError(std::function<void(common::Result<ipc::LastDisconnectErrorReply>)> done);
    // Connects and registers now (status updates start flowing), and from then on connects again
    // by itself whenever the helper drops the connection or was not there (with a growing wait),
    // so the status follows the helper; failures only go to the log.
    void connectToHelper();

    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }

private:
    void setStatus(VPNStatus status);
    void onPush(const ipc::HelperMessage& message);
    // The tunnel is up or on its way up (connecting, connected, reasserting).
    [[nodiscard]] bool tunnelIsUp() const;
    void tellHelperStopped(const TunnelError& error);
    void log(const QString& line);

    QString m_socketPath;
    std::unique_ptr<HelperClient> m_client;
    VPNManagerDelegate* m_delegate = nullptr;
    VPNCredentials m_credentials;
    std::function<void(VPNStatus)> m_onVPNStatusChange;
    std::optional<VPNStatus> m_status;
    // A disconnect was asked for since the last connect, and not yet carried out.
    bool m_stopRequested = false;
    // That the helper stopped was told since the last connect.
    bool m_helperStopTold = false;
    // The tunnel came up (connected) since the last connect, and its end was not told: its end is
    // told as TunnelEnded when the helper's failure says openvpn ended.
    bool m_wasConnected = false;
};

// An Error from the transport as the TunnelError the application sees.
[[nodiscard]] TunnelError tunnelErrorFrom(const common::Error& error);

} // namespace tanvex::platform::tunnel
