#pragma once

#include "common/core/utils/json/Json.h"
#include "common/features/vpn/model/LoadingState.h"
#include "common/features/vpn/model/VPNErrorType.h"

#include <QString>

#include <compare>
#include <variant>

namespace tanvex::common::vpn {

// The connection state: one of four kinds. Idle, Connecting and Connected are single values;
// Error carries a cause and equals another Error of the same cause. Ordered by score:
// Error (-1) < Idle (0) < Connecting (1) < Connected (2).
class VPNState {
public:
    struct IdleKind {
        bool operator==(const IdleKind&) const = default;
    };
    struct ConnectingKind {
        bool operator==(const ConnectingKind&) const = default;
    };
    struct ConnectedKind {
        bool operator==(const ConnectedKind&) const = default;
    };
    struct ErrorKind {
        VPNErrorType cause = VPNErrorType::FailedConnection;
        bool operator==(const ErrorKind&) const = default;
    };
    using Kind = std::variant<IdleKind, ConnectingKind, ConnectedKind, ErrorKind>;

    // Idle.
    VPNState() = default;

    static const VPNState Idle;
    static const VPNState Connecting;
    static const VPNState Connected;
    [[nodiscard]] static VPNState Error(VPNErrorType cause = VPNErrorType::FailedConnection);

    // Idle for "disconnected", Connected for "connected", Connecting for "connecting" (exact,
    // case-sensitive); any other text gives an Error with cause FailedConnection.
    [[nodiscard]] static VPNState parseState(QStringView id);

    // "disconnected", "connecting", "connected" or "invalid".
    [[nodiscard]] QString id() const;
    // 0, 1, 2 or -1.
    [[nodiscard]] qint32 score() const;

    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] bool isIdle() const;
    [[nodiscard]] bool isResult() const;
    [[nodiscard]] bool isError() const;
    [[nodiscard]] LoadingState loading() const;
    // The cause of an Error; none for the other kinds.
    [[nodiscard]] std::optional<VPNErrorType> cause() const;
    // An Error with another cause; other kinds are returned unchanged.
    [[nodiscard]] VPNState copy(VPNErrorType cause) const;

    [[nodiscard]] const Kind& kind() const { return m_kind; }

    // "Idle", "Connecting", "Connected" or "Error(cause=RadiusError)".
    [[nodiscard]] QString toString() const;

    bool operator==(const VPNState&) const = default;
    // By score only.
    [[nodiscard]] std::weak_ordering compareTo(const VPNState& other) const;
    friend bool operator<(const VPNState& a, const VPNState& b) { return a.score() < b.score(); }

private:
    explicit VPNState(Kind kind) : m_kind(kind) {}
    Kind m_kind{IdleKind{}};
};

inline constexpr const char* kVPNStateSerialName =
    "com.ondrava.common.multiplatform.features.vpn.domain.model.VPNState";
inline constexpr const char* kVPNErrorTypeSerialName =
    "com.ondrava.common.multiplatform.features.vpn.data.model.VPNErrorType";

} // namespace tanvex::common::vpn

namespace tanvex::common::json {

// The family form: {"type": "<serial name of the kind>"} for the single kinds; an Error adds
// "id" and "score" (both required on reading; an Error's id and score are always "invalid" and -1) and "cause" (the
// entry name, left out for FailedConnection).
template <>
struct JsonCodec<vpn::VPNState> {
    static JsonValue encode(const vpn::VPNState& state);
    static vpn::VPNState decode(const JsonValue& value);
};

template <>
struct JsonCodec<vpn::VPNErrorType> {
    static JsonValue encode(vpn::VPNErrorType type);
    static vpn::VPNErrorType decode(const JsonValue& value);
};

} // namespace tanvex::common::json
