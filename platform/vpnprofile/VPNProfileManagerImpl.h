#pragma once

#include "platform/tunnel/TunnelMessages.h"
#include "platform/vpnprofile/VPNProfileManager.h"

#include <QString>

#include <map>
#include <memory>

namespace tanvex::platform::tunnel {
class HelperClient;
}

namespace tanvex::platform::vpnprofile {

// The profile kept by the packet-tunnel helper, which runs it with strongSwan's charon. The
// EAP secret is read from the keychain at every start and handed to the helper for charon.
class VPNProfileManagerImpl final : public VPNProfileManager {
public:
    VPNProfileManagerImpl(QString socketPath, std::shared_ptr<KeychainPasswordSource> keychain);
    ~VPNProfileManagerImpl() override;

    [[nodiscard]] VPNProfile& profile() override { return m_profile; }
    void loadFromPreferences(Completion completion) override;
    void saveToPreferences(Completion completion) override;
    void removeFromPreferences(Completion completion) override;
    [[nodiscard]] VPNStatus status() const override { return m_status; }
    void startVPNTunnel(Completion completion) override;
    void stopVPNTunnel() override;
    int addStatusObserver(std::function<void()> observer) override;
    void removeStatusObserver(int id) override;

private:
    void setStatus(VPNStatus status);
    void simple(tunnel::ipc::ClientMessage message, std::int64_t transportCode, Completion completion);

    std::unique_ptr<tunnel::HelperClient> m_client;
    std::shared_ptr<KeychainPasswordSource> m_keychain;
    VPNProfile m_profile;
    VPNStatus m_status = VPNStatus::invalid;
    std::map<int, std::function<void()>> m_observers;
    int m_nextObserver = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tanvex::platform::vpnprofile
