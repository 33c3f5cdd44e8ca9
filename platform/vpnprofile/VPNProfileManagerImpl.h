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
//
// The helper pushes a tunnel's notices and failures to every connection of the tunnel's user, the
// VPN manager's (OpenVPN's) as well as this one: the profile takes those that come while its own
// connection is up or on its way (connecting, connected, reasserting) as its connection's, and
// leaves the others to the VPN manager. So the notice observers hear what the helper could not
// set for the connection, by its id (one this program does not know goes to the log). When the
// connection to the helper ends while the connection is up or on its way (the helper was killed,
// ended, or its socket closed), or the helper says it shuts down (a HelperStopping failure), they
// hear once that the connection ended because the helper stopped (HelperStopped), unless a stop
// was asked for since the last start; a helper that was never reached tells nothing. A connection
// that the helper says ended by itself (a failure with a cause of the profile operations') is told
// by its cause: charon stopped or no longer answered (CharonStopped), its server no longer answered
// (ServerNotAnswering); also not after a stop that was asked for.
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
    int addNoticeObserver(std::function<void(TunnelNotice)> observer) override;
    void removeNoticeObserver(int id) override;

private:
    void setStatus(VPNStatus status);
    void onPush(const tunnel::ipc::HelperMessage& message);
    void tell(TunnelNotice notice);
    void tellHelperStopped(const QString& why);
    void simple(tunnel::ipc::ClientMessage message, std::int64_t transportCode, Completion completion);

    std::unique_ptr<tunnel::HelperClient> m_client;
    std::shared_ptr<KeychainPasswordSource> m_keychain;
    VPNProfile m_profile;
    VPNStatus m_status = VPNStatus::invalid;
    std::map<int, std::function<void()>> m_observers;
    std::map<int, std::function<void(TunnelNotice)>> m_noticeObservers;
    int m_nextObserver = 1;
    // A stop was asked for since the last start, and not yet carried out.
    bool m_stopRequested = false;
    // That the helper stopped was told since the last start.
    bool m_helperStopTold = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tanvex::platform::vpnprofile
