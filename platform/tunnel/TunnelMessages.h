#pragma once

// The messages between the application and the packet-tunnel helper: one schema for both ends.
//
// Transport: a Unix stream socket. Every message is a frame: a 4-byte big-endian length N
// (1..kMaxMessageBytes) followed by N bytes of UTF-8 JSON: {"id": n, "message": {"type": ...}}
// from the application, {"re": n, "message": {"type": ...}} from the helper.
//
// The first message on a connection is always `register` (the version handshake); the helper
// answers `registered` or `refused` and closes on anything else. After it:
//   - requests carry an "id" (> 0), and the helper answers each with one message whose "re" is
//     that id (`reply`, `lastDisconnectError`, `profile`);
//   - the helper pushes `status`, `log`, `failure`, `notice` and `profileStatus` with "re" = 0, to
//     the registered connections of the user they concern (each user's statuses are its own: its
//     own tunnel's, else its own profiles'; a tunnel's lines, failures and notices are its user's).
// Fields that are absent take the defaults below; unknown keys are ignored.
//
// Secrets (the tunnel password, the IKEv2 EAP secret) travel only in `configure` and
// `profileStart`. Nothing here has a text form that could print them.

#include "common/core/utils/json/Json.h"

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
    NoConfiguration = 2, // connect before any configuration was stored
    StartFailed = 3, // openvpn could not be started
    AuthenticationFailed = 4, // the server refused the credentials
    TunnelFailed = 5, // openvpn ended for another reason
    HelperStopping = 6, // the helper shuts down: the tunnel that was up ends with it
    Unavailable = 7, // the helper could not be reached or refused the request
};

// The error domain of the IKEv2 system VPN profile operations; codes are ProfileErrorCode.
inline constexpr const char* kProfileErrorDomain = "TanvexVPNProfileErrorDomain";
// What the helper's refusals say when it has no IKEv2 here (ConnectionFailed).
inline constexpr const char* kCharonUnavailable = "strongSwan (charon) is not available";

// The domain of the causes the helper gives under a profile operation's error (its `underlying`),
// codes ProfileCauseCode: what the application acts on goes by the code, never by the words.
inline constexpr const char* kProfileCauseDomain = "TanvexVPNProfileCauseDomain";
enum class ProfileCauseCode : std::int64_t {
    // The helper has no IKEv2 here: strongSwan's charon is not available to it (no VICI socket,
    // none that answers, or charon went away). Under a start's refusal the application tells its
    // user that IKEv2 cannot be used on this computer now, and tries no other IKEv2 server; under the
    // failure of a connection that was up, that the connection ended because charon stopped or no
    // longer answers.
    CharonUnavailable = 1,
    // An IKEv2 connection that was up ended because its server no longer answered, for as long as
    // connecting again may take.
    ServerNotAnswering = 2,
};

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
TANVEX_JSON_RECORD(TunnelErrorCause, TANVEX_JSON_FIELD(domain, "domain"), TANVEX_JSON_FIELD(code, "code"),
                   TANVEX_JSON_FIELD(localizedDescription, "localizedDescription"))

// The code of the underlying cause of a tunnel that ended because its server did not answer while
// it connected again, for as long as that may take (its domain the tunnel's program's: "openvpn").
inline constexpr std::int64_t kCauseServerNotAnswering = 1;

struct TunnelError {
    QString domain = QString::fromLatin1(kTunnelErrorDomain);
    std::int64_t code = 0;
    QString localizedDescription;
    std::optional<TunnelErrorCause> underlying;
    bool operator==(const TunnelError&) const = default;
};
TANVEX_JSON_RECORD(TunnelError, TANVEX_JSON_FIELD(domain, "domain"), TANVEX_JSON_FIELD(code, "code"),
                   TANVEX_JSON_FIELD(localizedDescription, "localizedDescription"),
                   TANVEX_JSON_FIELD(underlying, "underlying"))

// The IKEv2 protocol settings of the system VPN profile.
struct Ikev2ProtocolRecord {
    QString serverAddress;
    QString remoteIdentifier;
    QString username;
    QString passwordReference; // base64 of the keychain reference of the EAP secret (never the secret)
    std::int64_t authenticationMethod = 0;
    bool disconnectOnSleep = false;
    bool useExtendedAuthentication = false;
    bool disableRedirect = false;
    bool operator==(const Ikev2ProtocolRecord&) const = default;
};
TANVEX_JSON_RECORD(Ikev2ProtocolRecord, TANVEX_JSON_FIELD(serverAddress, "serverAddress"),
                   TANVEX_JSON_FIELD(remoteIdentifier, "remoteIdentifier"), TANVEX_JSON_FIELD(username, "username"),
                   TANVEX_JSON_FIELD(passwordReference, "passwordReference"),
                   TANVEX_JSON_FIELD(authenticationMethod, "authenticationMethod"),
                   TANVEX_JSON_FIELD(disconnectOnSleep, "disconnectOnSleep"),
                   TANVEX_JSON_FIELD(useExtendedAuthentication, "useExtendedAuthentication"),
                   TANVEX_JSON_FIELD(disableRedirect, "disableRedirect"))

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
TANVEX_JSON_RECORD(VpnProfileRecord, TANVEX_JSON_FIELD(enabled, "enabled"),
                   TANVEX_JSON_FIELD(onDemandEnabled, "onDemandEnabled"),
                   TANVEX_JSON_FIELD(onDemandConnectRules, "onDemandConnectRules"),
                   TANVEX_JSON_FIELD(localizedDescription, "localizedDescription"),
                   TANVEX_JSON_FIELD(hasProtocol, "hasProtocol"), TANVEX_JSON_FIELD(ikev2, "ikev2"))

// ---- application -> helper ----

struct RegisterRequest {
    static constexpr const char* kType = "register";
    int version = kProtocolVersion;
};
TANVEX_JSON_RECORD(RegisterRequest, TANVEX_JSON_REQUIRED(version, "version"))

// Stores the OpenVPN profile and the credentials for the next connect.
struct ConfigureRequest {
    static constexpr const char* kType = "configure";
    QString config; // the OpenVPN configuration text
    QString username;
    QString password;
    QString deviceId;
    QString tokenInfo;
};
TANVEX_JSON_RECORD(ConfigureRequest, TANVEX_JSON_FIELD(config, "config"), TANVEX_JSON_FIELD(username, "username"),
                   TANVEX_JSON_FIELD(password, "password"), TANVEX_JSON_FIELD(deviceId, "deviceId"),
                   TANVEX_JSON_FIELD(tokenInfo, "tokenInfo"))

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
TANVEX_JSON_RECORD(ProfileSaveRequest, TANVEX_JSON_REQUIRED(profile, "profile"))

struct ProfileRemoveRequest {
    static constexpr const char* kType = "profileRemove";
};

// Starts the stored IKEv2 profile; `secret` is the EAP secret read from the keychain.
struct ProfileStartRequest {
    static constexpr const char* kType = "profileStart";
    QString secret;
};
TANVEX_JSON_RECORD(ProfileStartRequest, TANVEX_JSON_FIELD(secret, "secret"))

struct ProfileStopRequest {
    static constexpr const char* kType = "profileStop";
};

using ClientMessage =
    std::variant<RegisterRequest, ConfigureRequest, ConnectRequest, DisconnectRequest, LastDisconnectErrorRequest,
                 ProfileLoadRequest, ProfileSaveRequest, ProfileRemoveRequest, ProfileStartRequest, ProfileStopRequest>;

TANVEX_JSON_FAMILY(ClientMessage, (RegisterRequest, RegisterRequest::kType),
                   (ConfigureRequest, ConfigureRequest::kType), (ConnectRequest, ConnectRequest::kType),
                   (DisconnectRequest, DisconnectRequest::kType),
                   (LastDisconnectErrorRequest, LastDisconnectErrorRequest::kType),
                   (ProfileLoadRequest, ProfileLoadRequest::kType), (ProfileSaveRequest, ProfileSaveRequest::kType),
                   (ProfileRemoveRequest, ProfileRemoveRequest::kType),
                   (ProfileStartRequest, ProfileStartRequest::kType), (ProfileStopRequest, ProfileStopRequest::kType))

struct ClientEnvelope {
    std::int64_t id = 0;
    ClientMessage message;
};
TANVEX_JSON_RECORD(ClientEnvelope, TANVEX_JSON_REQUIRED(id, "id"), TANVEX_JSON_REQUIRED(message, "message"))

// ---- helper -> application ----

// The handshake answer; carries the current statuses (NEVPNStatus numbering, 0..5).
struct RegisteredReply {
    static constexpr const char* kType = "registered";
    int version = kProtocolVersion;
    std::int64_t status = 0;
    std::int64_t profileStatus = 0;
};
TANVEX_JSON_RECORD(RegisteredReply, TANVEX_JSON_REQUIRED(version, "version"), TANVEX_JSON_FIELD(status, "status"),
                   TANVEX_JSON_FIELD(profileStatus, "profileStatus"))

// The handshake was refused (version); the helper closes the connection after it.
struct RefusedReply {
    static constexpr const char* kType = "refused";
    QString reason;
};
TANVEX_JSON_RECORD(RefusedReply, TANVEX_JSON_FIELD(reason, "reason"))

// The answer to configure, connect, disconnect, profileSave, profileRemove, profileStart and profileStop.
struct Reply {
    static constexpr const char* kType = "reply";
    bool ok = false;
    std::optional<TunnelError> error;
};
TANVEX_JSON_RECORD(Reply, TANVEX_JSON_REQUIRED(ok, "ok"), TANVEX_JSON_FIELD(error, "error"))

struct LastDisconnectErrorReply {
    static constexpr const char* kType = "lastDisconnectError";
    bool hasProfile = false;
    std::optional<TunnelError> error; // absent: the last tunnel ended without an error
};
TANVEX_JSON_RECORD(LastDisconnectErrorReply, TANVEX_JSON_FIELD(hasProfile, "hasProfile"),
                   TANVEX_JSON_FIELD(error, "error"))

// The answer to profileLoad: the stored profile, absent when none is stored. `error` is set
// (and the rest meaningless) when the store could not be read.
struct ProfileReply {
    static constexpr const char* kType = "profile";
    std::optional<VpnProfileRecord> profile;
    std::optional<TunnelError> error;
};
TANVEX_JSON_RECORD(ProfileReply, TANVEX_JSON_FIELD(profile, "profile"), TANVEX_JSON_FIELD(error, "error"))

struct StatusEvent {
    static constexpr const char* kType = "status";
    std::int64_t status = 0;
};
TANVEX_JSON_RECORD(StatusEvent, TANVEX_JSON_REQUIRED(status, "status"))

// One line of the tunnel's log for the application.
struct LogEvent {
    static constexpr const char* kType = "log";
    QString text;
};
TANVEX_JSON_RECORD(LogEvent, TANVEX_JSON_REQUIRED(text, "text"))

// The tunnel ended without being asked to, or ends now without being asked to (HelperStopping: the
// helper shuts down).
struct FailureEvent {
    static constexpr const char* kType = "failure";
    TunnelError error;
};
TANVEX_JSON_RECORD(FailureEvent, TANVEX_JSON_REQUIRED(error, "error"))

// The ids of `notice` events.
inline constexpr const char* kNoticeNameServersNotSet = "nameServersNotSet";
inline constexpr const char* kNoticeIpv6NotBlocked = "ipv6NotBlocked";
inline constexpr const char* kNoticeNameServersNotGiven = "nameServersNotGiven";
inline constexpr const char* kNoticeHoldNotExclusive = "holdNotExclusive";

// The tunnel is up, but the helper could not set the machine's network as the tunnel needs, so
// that some traffic may go around it: `id` says what (kNotice…; the application passes over an id
// it does not know). The tunnel goes on.
struct NoticeEvent {
    static constexpr const char* kType = "notice";
    QString id;
};
TANVEX_JSON_RECORD(NoticeEvent, TANVEX_JSON_REQUIRED(id, "id"))

struct ProfileStatusEvent {
    static constexpr const char* kType = "profileStatus";
    std::int64_t status = 0;
};
TANVEX_JSON_RECORD(ProfileStatusEvent, TANVEX_JSON_REQUIRED(status, "status"))

using HelperMessage = std::variant<RegisteredReply, RefusedReply, Reply, LastDisconnectErrorReply, ProfileReply,
                                   StatusEvent, LogEvent, FailureEvent, NoticeEvent, ProfileStatusEvent>;

TANVEX_JSON_FAMILY(HelperMessage, (RegisteredReply, RegisteredReply::kType), (RefusedReply, RefusedReply::kType),
                   (Reply, Reply::kType), (LastDisconnectErrorReply, LastDisconnectErrorReply::kType),
                   (ProfileReply, ProfileReply::kType), (StatusEvent, StatusEvent::kType), (LogEvent, LogEvent::kType),
                   (FailureEvent, FailureEvent::kType), (NoticeEvent, NoticeEvent::kType),
                   (ProfileStatusEvent, ProfileStatusEvent::kType))

struct HelperEnvelope {
    std::int64_t re = 0; // the request id this answers; 0 for pushed messages
    HelperMessage message;
};
TANVEX_JSON_RECORD(HelperEnvelope, TANVEX_JSON_FIELD(re, "re"), TANVEX_JSON_REQUIRED(message, "message"))

} // namespace tanvex::platform::tunnel::ipc
