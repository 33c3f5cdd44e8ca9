/*
 * Declares the bridge between the shell and the tunnel library, which faces both ways. The shell
 * calls it as a TunnelFramework, and the library calls it as the manager's delegate and as the
 * app's end of the IPC connection. It owns neither library object nor the receiver of its events,
 * so their lifetimes are for the code that creates it to arrange.
 */
#pragma once

#include "shell/TunnelFramework.h"

#include "platform/tunnel/AppCommunication.h"
#include "platform/tunnel/VPNManagerDelegate.h"

namespace tanvex::platform::tunnel {
class IPCConnection;
class VPNManager;
} // namespace tanvex::platform::tunnel

namespace tanvex::shell {

// The tunnel framework of the program: the shared VPNManager and IPCConnection of the tunnel
// library (bound by VPNManager::setup), with their reports passed to the adapter.
class SharedTunnelFramework final : public TunnelFramework,
                                    public platform::tunnel::VPNManagerDelegate,
                                    public platform::tunnel::AppCommunication {
public:
    // Defaults to VPNManager::shared() and IPCConnection::shared() (after setup).
    SharedTunnelFramework();
    // Takes references but stores their addresses: both objects must outlive this one, whose
    // destructor still calls the manager.
    SharedTunnelFramework(platform::tunnel::VPNManager& manager, platform::tunnel::IPCConnection& ipc);
    ~SharedTunnelFramework() override;

    // The receiver is not owned. It must pass null here before it is destroyed, as QVTunnel does.
    void setDelegate(TunnelFrameworkEvents* events) override { m_events = events; }
    [[nodiscard]] std::optional<std::int64_t> vpnStatus() const override;
    [[nodiscard]] std::function<void(std::int64_t)> onVPNStatusChange() const override;
    void setOnVPNStatusChange(std::function<void(std::int64_t)> handler) override;
    void setCredentials(const QByteArray& username, const QByteArray& password) override;
    void configureVPN(const std::optional<QByteArray>& openVPNConfiguration, const QString& deviceID,
                      const QString& tokenInfo,
                      std::function<void(platform::tunnel::ConfigureOutcome)> callback) override;
    void connectVPN(std::function<void(const std::optional<QString>&)> callback) override;
    void disconnectVPN(std::function<void()> callback) override;
    void registerWithExtension(const QString& extensionIdentifier, std::function<void(bool)> completion) override;

    void VpnManagerLogs(const std::optional<QString>& log) override;
    void VpnManagerConnectionFailed(const platform::tunnel::TunnelError& error,
                                    const QString& localizedDescription) override;
    void VpnManagerNotice(platform::tunnel::TunnelNotice notice) override;
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)> responseHandler) override;

private:
    platform::tunnel::VPNManager* m_manager = nullptr;
    platform::tunnel::IPCConnection* m_ipc = nullptr;
    // Null until setDelegate() is called; reports that come before that are lost, not queued.
    TunnelFrameworkEvents* m_events = nullptr;
    // The handler as the shell set it, taking raw status numbers; empty when there is none.
    std::function<void(std::int64_t)> m_handler;
};

} // namespace tanvex::shell
