#pragma once

// Interim copies of the VPN vocabulary (state, error causes, events) until the shared model
// lands; the names and values are the ones the model uses.

#include "common/core/result/Error.h"

#include <QString>

#include <optional>

namespace tanvex::common::vpn {

enum class VPNErrorType {
    FailedConnection,
    RadiusError,
    NotLoggedIn,
    PermissionDenied,
    IncompleteConfig,
    ProfileCreationError,
    NoInternetConnection,
    ConnectionTimeout,
    OpenVPNConfigurationFailure,
    OpenVPNConnectionFailure,
    AndroidAlwaysOnFailure,
};

[[nodiscard]] QString metricStatus(VPNErrorType type);
[[nodiscard]] QString entryName(VPNErrorType type);

class VPNState {
public:
    enum class Kind { Idle, Connecting, Connected, Error };

    VPNState() = default;
    static VPNState idle() { return VPNState(Kind::Idle); }
    static VPNState connecting() { return VPNState(Kind::Connecting); }
    static VPNState connected() { return VPNState(Kind::Connected); }
    static VPNState error(VPNErrorType cause = VPNErrorType::FailedConnection)
    {
        VPNState s(Kind::Error);
        s.m_cause = cause;
        return s;
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] VPNErrorType cause() const { return m_cause; }
    [[nodiscard]] bool isIdle() const { return m_kind == Kind::Idle; }
    [[nodiscard]] bool isConnected() const { return m_kind == Kind::Connected; }
    [[nodiscard]] bool isError() const { return m_kind == Kind::Error; }
    [[nodiscard]] bool isResult() const { return isConnected() || isError(); }
    // "disconnected", "connecting", "connected", "invalid".
    [[nodiscard]] QString id() const;
    // "Idle", "Connecting", "Connected", "Error(cause=...)".
    [[nodiscard]] QString toString() const;

    bool operator==(const VPNState& o) const
    {
        return m_kind == o.m_kind && (m_kind != Kind::Error || m_cause == o.m_cause);
    }

private:
    explicit VPNState(Kind k) : m_kind(k) {}
    Kind m_kind = Kind::Idle;
    VPNErrorType m_cause = VPNErrorType::FailedConnection;
};

enum class VPNEvent { Connected, Connecting, TouchConnect, TouchDisconnect, UserDisconnect, NotUserDisconnect, AppDisconnect };

[[nodiscard]] QString key(VPNEvent event);

// A VPNError travels as an Error of kind Vpn whose detail is the VPNErrorType.
[[nodiscard]] Error vpnError(VPNErrorType type);
[[nodiscard]] inline std::unexpected<Error> vpnFailure(VPNErrorType type)
{
    return std::unexpected<Error>(vpnError(type));
}
// The cause of a VPNError, none for any other error.
[[nodiscard]] std::optional<VPNErrorType> vpnErrorType(const Error& error);

} // namespace tanvex::common::vpn
