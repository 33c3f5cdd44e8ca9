#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tanvex::common::remote_config {

// The access tier of an account, in its natural order.
enum class AccessTier { None, HasAccount, General, Vip };
// 1 gives General, 0 HasAccount, 2..2147483646 Vip, anything else None.
[[nodiscard]] AccessTier parseScore(qint64 score);

// The facts of the signed-in account that conditions read.
struct ConditionAccount {
    AccessTier accessTier = AccessTier::None;
    bool isSampleMail = false; // registered automatically
};

// The VPN connection state as conditions see it; Error carries its cause.
struct ConditionVpnState {
    enum class Kind { Idle, Connecting, Connected, Error };
    enum class Cause { FailedConnection, Other };
    Kind kind = Kind::Idle;
    Cause cause = Cause::FailedConnection; // only for Error
    bool operator==(const ConditionVpnState& other) const
    {
        return kind == other.kind && (kind != Kind::Error || cause == other.cause);
    }
};
// "disconnected" Idle, "connected", "connecting"; any other word the error with FailedConnection.
[[nodiscard]] ConditionVpnState parseState(const QString& word);

// What a banner or menu condition is evaluated against.
struct BannerConditionInputs {
    std::optional<ConditionAccount> account;
    ConditionVpnState connection;
};

} // namespace tanvex::common::remote_config
