#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tanvex::platform::vpnprofile {

// Codes of a failed profile operation, numbered as the platform's NEVPNError.
enum class VPNProfileErrorCode : std::int64_t {
    configurationInvalid = 1,
    configurationDisabled = 2,
    connectionFailed = 3,
    configurationStale = 4,
    configurationReadWriteFailed = 5,
    configurationUnknown = 6,
};

// What lies under a VPNProfileError, where the program acts on it: the helper's cause codes, and
// a helper that could not be asked at all.
enum class VPNProfileErrorCause : std::int64_t {
    none = 0,
    ikev2Unavailable = 1, // the packet-tunnel helper has no IKEv2 here: charon is not available to it
    helperUnreachable = -1, // the packet-tunnel helper could not be reached (the operation never got to it)
};

struct VPNProfileError {
    std::int64_t code = 0; // a VPNProfileErrorCode value
    QString localizedDescription;
    VPNProfileErrorCause cause = VPNProfileErrorCause::none;
};

// Whether a start was refused because the packet-tunnel helper has no IKEv2 here: strongSwan's
// charon is not available to it (the refusal's cause says so).
[[nodiscard]] bool lacksIkev2(const VPNProfileError& error);
// Whether an operation failed because the packet-tunnel helper could not be reached (not running,
// or its connection lost before it answered).
[[nodiscard]] bool helperUnreachable(const VPNProfileError& error);

// IKEv2 settings. The secret itself is never here: `passwordReference` names it in the keychain.
struct VPNProtocolIKEv2 {
    QString serverAddress;
    QString remoteIdentifier;
    QString username;
    std::optional<QByteArray> passwordReference;
    std::int64_t authenticationMethod = 0; // 0: none (the client authenticates with EAP)
    bool disconnectOnSleep = false;
    bool useExtendedAuthentication = false;
    bool disableRedirect = false;
    bool operator==(const VPNProtocolIKEv2&) const = default;
};

// A protocol configuration: IKEv2, or a plain one with nothing set.
struct VPNProtocolConfiguration {
    std::optional<VPNProtocolIKEv2> ikev2;
    bool operator==(const VPNProtocolConfiguration&) const = default;
};

// The on-demand rule "connect", with its default properties.
struct OnDemandRuleConnect {
    bool operator==(const OnDemandRuleConnect&) const = default;
};

// The application's one system VPN profile, as set in memory; it becomes persistent at the
// next save.
struct VPNProfile {
    std::optional<VPNProtocolConfiguration> protocolConfiguration;
    std::vector<OnDemandRuleConnect> onDemandRules;
    bool onDemandEnabled = false;
    bool enabled = false;
    QString localizedDescription;
    bool operator==(const VPNProfile&) const = default;
};

} // namespace tanvex::platform::vpnprofile
