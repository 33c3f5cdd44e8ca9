#pragma once

#include "extension/openvpn/OpenVpnSession.h"
#include "extension/PeerLog.h"
#include "extension/openvpn/RelayedLines.h"
#include "extension/network/NetworkShortfall.h"
#include "extension/openvpn/OpenVpnNetworkSettings.h"
#include "extension/TunnelProfileStore.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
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

// Runs the OpenVPN tunnel with a user's stored profile and credentials, and reports its status,
// log lines and failures to the observer (all on the helper's main thread). Each allowed user
// configures a profile of its own; the machine has one tunnel at a time, the one user's whose start
// it was: a start for another user while it runs is refused with the reason. What a user's tunnel
// tells (its status, lines, failures, the error that ended it) is that user's.
class OpenVPNPacketTunnelProvider {
public:
    // The observer learns that the status of a user may have changed (ask status() for each), and
    // gets the lines and failures of the tunnel that runs, which are its owner's (tunnelOwner()).
    struct Observer {
        std::function<void()> statusChanged;
        std::function<void(const QString&)> log;
        std::function<void(const TunnelError&)> failure;
        // The tunnel is up, but the machine's network could not be set as it needs (its owner's).
        std::function<void(NetworkShortfall)> shortfall;
    };

    OpenVPNPacketTunnelProvider(const TunnelProfileStore& store, OpenVpnSettings settings);
    virtual ~OpenVPNPacketTunnelProvider();
    OpenVPNPacketTunnelProvider(const OpenVPNPacketTunnelProvider&) = delete;
    OpenVPNPacketTunnelProvider& operator=(const OpenVPNPacketTunnelProvider&) = delete;

    void setObserver(Observer observer) { m_observer = std::move(observer); }
    // Told true when openvpn is started for a tunnel, false once that tunnel has ended (what it
    // changed of the machine's network undone).
    void setSessionHandler(std::function<void(bool)> handler) { m_sessionHandler = std::move(handler); }
    // The log of what peers cause, shared with the listener (none: one of the provider's own).
    void setPeerLog(std::shared_ptr<PeerLog> log) { m_log = log ? std::move(log) : std::make_shared<PeerLog>(); }
    // Kept in memory for `user`'s next start, with the profile `user` just configured.
    void setCredentials(uid_t user, TunnelCredentials credentials)
    {
        m_credentials[user] = std::move(credentials);
        m_refusals.erase(user);
    }
    // A configure of `user`'s that was refused: the profile that user stored before is not started
    // again, nor are the credentials kept for it (the file stays as it is); that user's start fails
    // with `refusal` until a profile is configured.
    void refuseConfiguration(uid_t user, TunnelError refusal)
    {
        m_credentials.erase(user);
        m_refusals[user] = std::move(refusal);
    }
    // Whether there is a profile of `user`'s that a start would run.
    [[nodiscard]] bool hasProfile(uid_t user) const
    {
        return !m_refusals.contains(user) && m_store.hasOpenVpnProfile(user);
    }

    // Starts openvpn with `user`'s profile; `completionHandler` gets none once it runs, or why it did
    // not start.
    virtual void startTunnelWithOptions(uid_t user, const std::optional<QVariantMap>& options,
                                        std::function<void(std::optional<TunnelError>)> completionHandler);
    // Stops the tunnel that runs, whoever's it is; `completionHandler` once it is down (at once when
    // none runs).
    virtual void stopTunnelWithReason(ProviderStopReason reason, std::function<void()> completionHandler);

    // NEVPNStatus numbering, as `user` sees it: its running tunnel's, else 1 idle with a profile of
    // its own, 0 without one.
    [[nodiscard]] std::int64_t status(uid_t user) const;
    [[nodiscard]] bool isRunning() const { return m_session != nullptr; }
    // The error that ended `user`'s last tunnel; none when it was stopped on request (or none ran).
    [[nodiscard]] std::optional<TunnelError> lastDisconnectError(uid_t user) const;
    // Puts back the machine's network settings that a helper killed with a tunnel up left changed
    // (its name servers, its IPv6 block); call once at the start.
    void clearNetworkLeftovers() { m_network.clearLeftovers(); }
    // The user whose tunnel runs; none while none runs.
    [[nodiscard]] std::optional<uid_t> tunnelOwner() const
    {
        return m_session ? std::optional<uid_t>(m_owner) : std::nullopt;
    }

protected:
    [[nodiscard]] PeerLog& peerLog() const { return *m_log; }
    [[nodiscard]] std::shared_ptr<PeerLog> sharedPeerLog() const { return m_log; }

private:
    void onEnded(const OpenVpnSession::Ended& ended);

    const TunnelProfileStore& m_store;
    OpenVpnSettings m_settings;
    std::map<uid_t, TunnelCredentials> m_credentials;
    Observer m_observer;
    std::function<void(bool)> m_sessionHandler;
    std::unique_ptr<OpenVpnSession> m_session;
    // openvpn's lines on their way to the application, for the session that runs.
    std::unique_ptr<RelayedLines> m_lines;
    std::vector<std::function<void()>> m_stopWaiters;
    std::map<uid_t, TunnelError> m_lastDisconnectErrors;
    std::map<uid_t, TunnelError> m_refusals; // of each user's last configure
    std::shared_ptr<PeerLog> m_log = std::make_shared<PeerLog>();
    uid_t m_owner = 0; // while a session runs
    // What the tunnel changes of the machine's network while it is up.
    OpenVpnNetworkSettings m_network;
};

} // namespace tanvex::extension
