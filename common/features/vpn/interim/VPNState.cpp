/*
 * Turns the VPN state, error cause and event enums into fixed texts, and carries an error cause
 * inside a general Error and back out. The switches have no default branch, so a compiler that
 * warns about unhandled enumerators can point at a newly added one; the return after each switch
 * covers values outside the enum. vpnError and vpnErrorType form a pair: the detail the first
 * stores is what the second reads.
 */
#include "common/features/vpn/interim/VPNState.h"

namespace tanvex::common::vpn {

// These texts can't be derived from the entry names: PermissionDenied gives
// "invalid_permission_denied" while RadiusError gives plain "radius_error". A new cause needs its
// own line here and in entryName.
QString metricStatus(VPNErrorType type)
{
    switch (type) {
    case VPNErrorType::FailedConnection: return QStringLiteral("failed_connect");
    case VPNErrorType::RadiusError: return QStringLiteral("radius_error");
    case VPNErrorType::NotLoggedIn: return QStringLiteral("user_not_logged_in");
    case VPNErrorType::PermissionDenied: return QStringLiteral("invalid_permission_denied");
    case VPNErrorType::IncompleteConfig: return QStringLiteral("invalid_incomplete_configuration");
    case VPNErrorType::ProfileCreationError: return QStringLiteral("invalid_profile_creation_error");
    case VPNErrorType::NoInternetConnection: return QStringLiteral("invalid_no_internet_connection");
    case VPNErrorType::ConnectionTimeout: return QStringLiteral("connection_timeout");
    case VPNErrorType::OpenVPNConfigurationFailure: return QStringLiteral("configure_profile_failure_for_own_server");
    case VPNErrorType::OpenVPNConnectionFailure: return QStringLiteral("connect_failure_for_own_server");
    case VPNErrorType::AndroidAlwaysOnFailure: return QStringLiteral("android_always_on_failure");
    }
    // An unlisted value counts as a failed connection, the same cause that VPNState::error() uses
    // by default.
    return QStringLiteral("failed_connect");
}

QString entryName(VPNErrorType type)
{
    switch (type) {
    case VPNErrorType::FailedConnection: return QStringLiteral("FailedConnection");
    case VPNErrorType::RadiusError: return QStringLiteral("RadiusError");
    case VPNErrorType::NotLoggedIn: return QStringLiteral("NotLoggedIn");
    case VPNErrorType::PermissionDenied: return QStringLiteral("PermissionDenied");
    case VPNErrorType::IncompleteConfig: return QStringLiteral("IncompleteConfig");
    case VPNErrorType::ProfileCreationError: return QStringLiteral("ProfileCreationError");
    case VPNErrorType::NoInternetConnection: return QStringLiteral("NoInternetConnection");
    case VPNErrorType::ConnectionTimeout: return QStringLiteral("ConnectionTimeout");
    case VPNErrorType::OpenVPNConfigurationFailure: return QStringLiteral("OpenVPNConfigurationFailure");
    case VPNErrorType::OpenVPNConnectionFailure: return QStringLiteral("OpenVPNConnectionFailure");
    case VPNErrorType::AndroidAlwaysOnFailure: return QStringLiteral("AndroidAlwaysOnFailure");
    }
    return QStringLiteral("FailedConnection");
}

// All error states share the id "invalid" whatever their cause, so a caller that must tell them
// apart needs cause() or toString().
QString VPNState::id() const
{
    switch (m_kind) {
    case Kind::Idle: return QStringLiteral("disconnected");
    case Kind::Connecting: return QStringLiteral("connecting");
    case Kind::Connected: return QStringLiteral("connected");
    case Kind::Error: return QStringLiteral("invalid");
    }
    return {};
}

QString VPNState::toString() const
{
    switch (m_kind) {
    case Kind::Idle: return QStringLiteral("Idle");
    case Kind::Connecting: return QStringLiteral("Connecting");
    case Kind::Connected: return QStringLiteral("Connected");
    // VPNState::error(VPNErrorType::RadiusError) gives "Error(cause=RadiusError)".
    case Kind::Error: return QStringLiteral("Error(cause=") + entryName(m_cause) + u')';
    }
    return {};
}

QString key(VPNEvent event)
{
    switch (event) {
    case VPNEvent::Connected: return QStringLiteral("connected");
    case VPNEvent::Connecting: return QStringLiteral("connecting");
    case VPNEvent::TouchConnect: return QStringLiteral("touch_connect");
    case VPNEvent::TouchDisconnect: return QStringLiteral("touch_disconnect_connected");
    case VPNEvent::UserDisconnect: return QStringLiteral("user_disconnected");
    case VPNEvent::NotUserDisconnect: return QStringLiteral("server_forced_disconnect");
    case VPNEvent::AppDisconnect: return QStringLiteral("app_forced_disconnect");
    }
    return {};
}

Error vpnError(VPNErrorType type)
{
    // The cause goes in twice: as readable text from entryName and as the typed detail that
    // vpnErrorType looks for.
    return Error(ErrorKind::Vpn, entryName(type), 0, type);
}

std::optional<VPNErrorType> vpnErrorType(const Error& error)
{
    // The kind is tested before the detail, so an error of another kind yields none whatever
    // detail it carries.
    if (error.kind != ErrorKind::Vpn) {
        return std::nullopt;
    }
    // A Vpn error without this detail type also yields none, not a default cause.
    if (const auto* t = error.detailAs<VPNErrorType>()) {
        return *t;
    }
    return std::nullopt;
}

} // namespace tanvex::common::vpn
