#pragma once

#include "common/core/result/Error.h"
#include "platform/tunnel/TunnelNotice.h"
#include "platform/tunnel/VPNStatus.h"
#include "platform/vpnprofile/VPNProfile.h"

#include <functional>
#include <optional>

namespace tanvex::platform::vpnprofile {

using tunnel::TunnelNotice;
using tunnel::VPNStatus;

// The system VPN profile store for IKEv2 servers. Each operation calls its completion once,
// later, on the calling thread, with none on success or the error; status changes are told to
// the observers (read the new value with status()), and so is what there is to tell the user
// about the connection beside its status (its notices).
class VPNProfileManager {
public:
    using Completion = std::function<void(std::optional<VPNProfileError>)>;

    virtual ~VPNProfileManager() = default;

    // The in-memory profile that the next save stores and that a load replaces.
    [[nodiscard]] virtual VPNProfile& profile() = 0;

    virtual void loadFromPreferences(Completion completion) = 0;
    virtual void saveToPreferences(Completion completion) = 0;
    virtual void removeFromPreferences(Completion completion) = 0;

    // The connection's status (NEVPNStatus numbering).
    [[nodiscard]] virtual VPNStatus status() const = 0;
    // Starts the saved profile: none once the start was accepted (progress follows as status
    // changes), or why it was refused (no IKEv2 profile, disabled, strongSwan missing, ...).
    virtual void startVPNTunnel(Completion completion) = 0;
    virtual void stopVPNTunnel() = 0;

    // Called after every status change; returns an id for removeStatusObserver.
    virtual int addStatusObserver(std::function<void()> observer) = 0;
    virtual void removeStatusObserver(int id) = 0;

    // Called with each notice about the connection as it comes: what the helper could not set for
    // the connection that is up (the connection goes on), or that the connection ended because the
    // helper stopped. Returns an id for removeNoticeObserver.
    virtual int addNoticeObserver(std::function<void(TunnelNotice)> observer) = 0;
    virtual void removeNoticeObserver(int id) = 0;
};

// Where the IKEv2 EAP secret is read from (the keychain stand-in).
class KeychainPasswordSource {
public:
    virtual ~KeychainPasswordSource() = default;
    // `done` once: the secret stored under the persistent reference, or why it is not there.
    virtual void readPassword(const QByteArray& persistentReference,
                              std::function<void(common::Result<QByteArray>)> done) = 0;
};

} // namespace tanvex::platform::vpnprofile
