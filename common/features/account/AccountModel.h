#pragma once

#include "common/features/account/AccessTier.h"
#include "common/features/account/UserModel.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace tanvex::common::account {

// The signed-in account as the rest of the system reads it. Immutable; no value equality:
// every mapping of a reply builds a new object, held through AccountModelPtr.
class AccountModel {
public:
    struct DeviceModel {
        QString deviceId; // empty when the service sent none
        QString deviceType;
        QString deviceName;
        bool logoutStatus = false; // the device has been signed out
        bool operator==(const DeviceModel&) const = default;
    };

    struct ServerPurchaseModel {
        QString countryCode;
        std::int32_t tier = 1;
        // End of the term in epoch milliseconds; none when the service's "endAtUtc" does not parse.
        std::optional<std::int64_t> endAt;
        QString endAtUtc;
        bool operator==(const ServerPurchaseModel&) const = default;
    };

    // One access record (general or VIP) of the account.
    struct SubscriptionModel {
        bool active = false; // the service's "ok"
        // End of the term in epoch milliseconds; none when the service gave none that parses.
        std::optional<std::int64_t> end;
        // When it was created, in epoch milliseconds (0 when the service did not say).
        std::int64_t createdAt = 0;

        // Active and not ended at `nowMs` (a record without an end has not ended).
        [[nodiscard]] bool isActiveAt(std::int64_t nowMs) const { return active && (!end || *end > nowMs); }
        bool operator==(const SubscriptionModel&) const = default;
    };

    // `sampleMailDomain`: the domain of the service's sample-mail addresses (see sampleMailDomain()).
    AccountModel(UserModel user, std::optional<QString> inviteCode, QList<ServerPurchaseModel> personalServers,
                 std::optional<QString> radiusPassword, std::optional<QString> radiusLogin, QList<DeviceModel> devices,
                 bool isBanned, QString token, const QString& sampleMailDomain = defaultSampleMailDomain(),
                 std::optional<SubscriptionModel> general = std::nullopt,
                 std::optional<SubscriptionModel> vip = std::nullopt);

    AccountModel(const AccountModel&) = delete;
    AccountModel& operator=(const AccountModel&) = delete;

    const UserModel user;
    const std::optional<QString> inviteCode;
    const QList<ServerPurchaseModel> personalServers;
    const std::optional<QString> radiusPassword;
    const std::optional<QString> radiusLogin;
    const QList<DeviceModel> devices;
    const bool isBanned;
    const QString token;
    const std::optional<SubscriptionModel> general;
    const std::optional<SubscriptionModel> vip;

    [[nodiscard]] const QString& email() const { return user.email; }
    [[nodiscard]] const QString& phone() const { return user.phone; }
    [[nodiscard]] const QString& password() const { return user.password; }
    // `email` when it is not empty (whitespace counts), else `phone`.
    [[nodiscard]] const QString& login() const { return m_login; }
    // The e-mail contains "@" + the sample-mail domain (case-sensitive, anywhere).
    [[nodiscard]] bool isSampleMail() const { return m_isSampleMail; }
    // The VPN login or password is absent or blank.
    [[nodiscard]] bool isRadiusCredsEmpty() const;
    // The VIP record is active and has not ended now.
    [[nodiscard]] bool hasActiveVip() const;
    // The general record is active and has not ended now.
    [[nodiscard]] bool hasActiveGeneral() const;
    // A signed-in account always has the Vip tier.
    [[nodiscard]] AccessTier accessTier() const { return AccessTier::Vip; }

    // The domain of the service's sample-mail addresses.
    [[nodiscard]] static const QString& defaultSampleMailDomain();

private:
    QString m_login;
    bool m_isSampleMail = false;
};

using AccountModelPtr = std::shared_ptr<const AccountModel>;

// None without an account, else the account's tier.
[[nodiscard]] inline AccessTier tier(const AccountModelPtr& account)
{
    return account ? account->accessTier() : AccessTier::None;
}

} // namespace tanvex::common::account
