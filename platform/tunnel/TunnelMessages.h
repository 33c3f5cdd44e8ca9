#pragma once

// The messages between the application and the packet-tunnel helper: one schema for both ends.
//
// Transport: a Unix stream socket. Every message is a frame: a 4-byte big-endian length N
// (1..kMaxMessageBytes) followed by N bytes of UTF-8 JSON, one object with a "type" key.
//
// The first message on a connection is always `register` (the version handshake); the helper
// answers `registered` or `refused` and closes on anything else. After it:
//   - requests carry an "id" (> 0), and the helper answers each with one message whose "re" is
//     that id (`reply`, `lastDisconnectError`, `profile`);
//   - the helper pushes `status`, `log`, `failure` and `profileStatus` with "re" = 0, to every
//     registered connection.
// Fields that are absent take the defaults below; unknown keys are ignored.
//
// Secrets (the tunnel password, the IKEv2 EAP secret) travel only in `configure` and
// `profileStart`. Nothing here has a text form that could print them.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace tanvex::platform::tunnel::ipc {

inline constexpr int kProtocolVersion = 1;
inline constexpr std::uint32_t kMaxMessageBytes = 1U << 20;

// The error domain of everything the helper reports.
inline constexpr const char* kTunnelErrorDomain = "TanvexTunnelErrorDomain";

// Codes of TunnelError (domain kTunnelErrorDomain).
enum class TunnelErrorCode : std::int64_t {
    ConfigurationRefused = 1, // the configuration or credentials were refused before openvpn ran
    NoConfiguration = 2,      // connect before any configuration was stored
    StartFailed = 3,          // openvpn could not be started
    AuthenticationFailed = 4, // the server refused the credentials
    TunnelFailed = 5,         // openvpn ended for another reason
    HelperStopping = 6,       // the helper shut down while the tunnel was up
    Unavailable = 7,          // the helper could not be reached or refused the request
};

// The error domain of the IKEv2 system VPN profile operations; codes are ProfileErrorCode.
inline constexpr const char* kProfileErrorDomain = "TanvexVPNProfileErrorDomain";

// Codes of the profile operations, numbered as the platform's NEVPNError.
enum class ProfileErrorCode : std::int64_t {
    ConfigurationInvalid = 1,
    ConfigurationDisabled = 2,
    ConnectionFailed = 3,
    ConfigurationStale = 4,
    ConfigurationReadWriteFailed = 5,
    ConfigurationUnknown = 6,
};

// One level of cause under a TunnelError.
struct TunnelErrorCause {
    QString domain;
    std::int64_t code = 0;
    QString localizedDescription;
    bool operator==(const TunnelErrorCause&) const = default;
};

struct TunnelError {
    QString domain = QString::fromLatin1(kTunnelErrorDomain);
    std::int64_t code = 0;
    QString localizedDescription;
    std::optional<TunnelErrorCause> underlying;
    bool operator==(const TunnelError&) const = default;
};

// The IKEv2 protocol settings of the system VPN profile.
struct Ikev2ProtocolRecord {
    QString serverAddress;
    QString remoteIdentifier;
    QString username;
    QByteArray passwordReference; // keychain reference of the EAP secret (not the secret); base64 on the wire
    std::int64_t authenticationMethod = 0;
    bool disconnectOnSleep = false;
    bool useExtendedAuthentication = false;
    bool disableRedirect = false;
    bool operator==(const Ikev2ProtocolRecord&) const = default;
};

// The system VPN profile for IKEv2 servers. `hasProtocol` false: no protocol configuration;
// `ikev2` absent with `hasProtocol` true: a plain configuration with nothing set.
struct VpnProfileRecord {
    bool enabled = false;
    bool onDemandEnabled = false;
    std::int64_t onDemandConnectRules = 0; // number of "connect" on-demand rules
    QString localizedDescription;
    bool hasProtocol = false;
    std::optional<Ikev2ProtocolRecord> ikev2;
    bool operator==(const VpnProfileRecord&) const = default;
};

// ---- application -> helper ----

struct RegisterRequest {
    static constexpr const char* kType = "register";
    int version = kProtocolVersion;
};

// Stores the OpenVPN profile and the credentials for the next connect.
struct ConfigureRequest {
    static constexpr const char* kType = "configure";
    QByteArray config; // the OpenVPN configuration text (UTF-8)
    QByteArray username;
    QByteArray password;
    QString deviceId;
    QString tokenInfo;
};

struct ConnectRequest {
    static constexpr const char* kType = "connect";
};

// Answered when the tunnel is down.
struct DisconnectRequest {
    static constexpr const char* kType = "disconnect";
};

struct LastDisconnectErrorRequest {
    static constexpr const char* kType = "lastDisconnectError";
};

struct ProfileLoadRequest {
    static constexpr const char* kType = "profileLoad";
};

struct ProfileSaveRequest {
    static constexpr const char* kType = "profileSave";
    VpnProfileRecord profile;
};

struct ProfileRemoveRequest {
    static constexpr const char* kType = "profileRemove";
};

// Starts the stored IKEv2 profile; `secret` is the EAP secret read from the keychain.
struct ProfileStartRequest {
    static constexpr const char* kType = "profileStart";
    QByteArray secret;
};

struct ProfileStopRequest {
    static constexpr const char* kType = "profileStop";
};

using ClientMessage = std::variant<RegisterRequest, ConfigureRequest, ConnectRequest, DisconnectRequest,
                                   LastDisconnectErrorRequest, ProfileLoadRequest, ProfileSaveRequest,
                                   ProfileRemoveRequest, ProfileStartRequest, ProfileStopRequest>;

struct ClientEnvelope {
    std::int64_t id = 0;
    ClientMessage message;
};

// ---- helper -> application ----

// The handshake answer; carries the current statuses (NEVPNStatus numbering, 0..5).
struct RegisteredReply {
    static constexpr const char* kType = "registered";
    int version = kProtocolVersion;
    std::int64_t status = 0;
    std::int64_t profileStatus = 0;
};

// The handshake was refused (version); the helper closes the connection after it.
struct RefusedReply {
    static constexpr const char* kType = "refused";
    QString reason;
};

// The answer to configure, connect, disconnect, profileSave, profileRemove, profileStart and profileStop.
struct Reply {
    static constexpr const char* kType = "reply";
    bool ok = false;
    std::optional<TunnelError> error;
};

struct LastDisconnectErrorReply {
    static constexpr const char* kType = "lastDisconnectError";
    bool hasProfile = false;
    std::optional<TunnelError> error; // absent: the last tunnel ended without an error
};

// The answer to profileLoad: the stored profile, absent when none is stored. `error` is set
// (and the rest meaningless) when the store could not be read.
struct ProfileReply {
    static constexpr const char* kType = "profile";
    std::optional<VpnProfileRecord> profile;
    std::optional<TunnelError> error;
};

struct StatusEvent {
    static constexpr const char* kType = "status";
    std::int64_t status = 0;
};

// One line of the tunnel's log for the application.
struct LogEvent {
    static constexpr const char* kType = "log";
    QString text;
};

// The tunnel ended without being asked to.
struct FailureEvent {
    static constexpr const char* kType = "failure";
    TunnelError error;
};

struct ProfileStatusEvent {
    static constexpr const char* kType = "profileStatus";
    std::int64_t status = 0;
};

using HelperMessage = std::variant<RegisteredReply, RefusedReply, Reply, LastDisconnectErrorReply, ProfileReply,
                                   StatusEvent, LogEvent, FailureEvent, ProfileStatusEvent>;

struct HelperEnvelope {
    std::int64_t re = 0; // the request id this answers; 0 for pushed messages
    HelperMessage message;
};

} // namespace tanvex::platform::tunnel::ipc
