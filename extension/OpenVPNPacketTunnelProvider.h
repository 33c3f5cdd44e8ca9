#pragma once

#include "extension/OpenVpnSession.h"
#include "extension/PeerLog.h"
#include "extension/TunnelNetworkSettings.h"
#include "extension/TunnelProfileStore.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tanvex::extension {

using platform::tunnel::ipc::TunnelError;

// Why a tunnel is stopped.
enum class ProviderStopReason {
    none,
    userInitiated, // the application asked for it
    providerFailed, // the tunnel could not go on
    providerDisabled, // the helper is shutting down
};

// "none", "userInitiated", "providerFailed", "providerDisabled".
[[nodiscard]] QString toString(ProviderStopReason reason);

// Runs the OpenVPN tunnel with the stored profile and credentials, and reports its status,
// log lines and failures to the observer (all on the helper's main thread).
class OpenVPNPacketTunnelProvider {
public:
    struct Observer {
        std::function<void(std::int64_t)> status;
        std::function<void(const QString&)> log;
        std::function<void(const TunnelError&)> failure;
    };

    OpenVPNPacketTunnelProvider(const TunnelProfileStore& store, OpenVpnSettings settings);
    virtual ~OpenVPNPacketTunnelProvider();
    OpenVPNPacketTunnelProvider(const OpenVPNPacketTunnelProvider&) = delete;
    OpenVPNPacketTunnelProvider& operator=(const OpenVPNPacketTunnelProvider&) = delete;

    void setObserver(Observer observer) { m_observer = std::move(observer); }
    // The log of what peers cause, shared with the listener (none: one of the provider's own).
    void setPeerLog(std::shared_ptr<PeerLog> log) { m_log = log ? std::move(log) : std::make_shared<PeerLog>(); }
    // Kept in memory for the next start, with the profile just configured.
    void setCredentials(TunnelCredentials credentials)
    {
        m_credentials = std::move(credentials);
        m_refusal.reset();
    }
    // A configure that was refused: the profile stored before is not started again, nor are the
    // credentials kept for it (the file stays as it is); a start fails with `refusal` until a
    // profile is configured.
    void refuseConfiguration(TunnelError refusal)
    {
        m_credentials = {};
        m_refusal = std::move(refusal);
    }
    // Whether there is a profile a start would run.
    [[nodiscard]] bool hasProfile() const { return !m_refusal && m_store.hasOpenVpnProfile(); }

    // Starts openvpn; `completionHandler` gets none once it runs, or why it did not start.
    virtual void startTunnelWithOptions(const std::optional<QVariantMap>& options,
                                        std::function<void(std::optional<TunnelError>)> completionHandler);
    // Stops the tunnel; `completionHandler` once it is down (at once when none runs).
    virtual void stopTunnelWithReason(ProviderStopReason reason, std::function<void()> completionHandler);

    // NEVPNStatus numbering: 0 without a profile, 1 idle with one, else the running tunnel's.
    [[nodiscard]] std::int64_t status() const;
    [[nodiscard]] bool isRunning() const { return m_session != nullptr; }
    // The error that ended the last tunnel; none when it was stopped on request (or none ran).
    [[nodiscard]] const std::optional<TunnelError>& lastDisconnectError() const { return m_lastDisconnectError; }
    // Puts back the machine's network settings that a helper killed with a tunnel up left changed
    // (its name servers, its IPv6 block); call once at the start.
    void clearNetworkLeftovers() { m_network.clearLeftovers(); }
    // The user whose request started the tunnel that runs (the peer log's speaker then); none
    // while none runs, or when that is not known.
    [[nodiscard]] std::optional<uid_t> tunnelOwner() const { return m_session ? m_owner : std::nullopt; }

protected:
    [[nodiscard]] PeerLog& peerLog() const { return *m_log; }

private:
    void onEnded(const OpenVpnSession::Ended& ended);

    const TunnelProfileStore& m_store;
    OpenVpnSettings m_settings;
    TunnelCredentials m_credentials;
    Observer m_observer;
    std::unique_ptr<OpenVpnSession> m_session;
    std::vector<std::function<void()>> m_stopWaiters;
    std::optional<TunnelError> m_lastDisconnectError;
    std::optional<TunnelError> m_refusal; // of the last configure
    std::shared_ptr<PeerLog> m_log = std::make_shared<PeerLog>();
    std::optional<uid_t> m_owner;
    // What the tunnel changes of the machine's network while it is up.
    OpenVpnNetworkSettings m_network;
};

} // namespace tanvex::extension
