#pragma once

// Interim copies of the account values the catalogue reads (access tier, personal-server
// records), until the account's own model lands; they then give way to it.

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::common::servers {

// Access tiers by score.
enum class AccessTier : qint32 { None = -1, HasAccount = 0, General = 1, Vip = 2 };

[[nodiscard]] constexpr qint32 score(AccessTier tier)
{
    return static_cast<qint32>(tier);
}

// The tier of `score`; unknown scores give None.
[[nodiscard]] AccessTier parseScore(qint32 score);

struct AccountModel {
    struct ServerPurchaseModel {
        QString countryCode;
        qint32 tier = 1;
        qint64 endAt = 0;
        QString endAtUtc;
        bool operator==(const ServerPurchaseModel&) const = default;
    };
    QList<ServerPurchaseModel> personalServers;
    std::optional<QString> radiusPassword;
    std::optional<QString> radiusLogin;
    QString token;

    bool operator==(const AccountModel&) const = default;
};

} // namespace tanvex::common::servers
