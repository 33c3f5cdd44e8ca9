#pragma once

#include "common/features/account/AccountModel.h"
#include "common/features/account/UserModel.h"
#include "common/core/utils/json/JsonRecord.h"
#include "common/core/utils/json/OrderedMap.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace tanvex::common::account {

// Analytics parameters of an account; a value may be absent.
using MetricParams = json::OrderedMap<std::optional<QString>>;

// The user object of an account reply.
struct UserResponse {
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> orderRef;
    std::optional<QString> corpId;
    std::optional<QString> token; // "aToken"
    std::optional<QString> clickId;
    std::optional<QString> gclid;
    std::optional<QString> trafficSource;
    std::optional<QString> utmTerm;
    std::optional<QString> source;
    std::optional<QString> platform;
    std::optional<QString> password; // "tempPwd"
    // As the reply carried it; none: computedMetricParams() applies.
    std::optional<MetricParams> metricParamsField;

    // The reply's map, else "clickid", "gclid", "trafficSource", "utm_term", "source", "corp_id".
    [[nodiscard]] MetricParams metricParams() const;
    [[nodiscard]] MetricParams computedMetricParams() const;

    // The token is `rootToken` when given (even empty), else "aToken", else empty.
    [[nodiscard]] UserModel asModel(const std::optional<QString>& rootToken) const;

    // metricParams takes no part.
    bool operator==(const UserResponse& o) const;
};

TANVEX_JSON_RECORD(UserResponse, TANVEX_JSON_FIELD(email, "email"), TANVEX_JSON_FIELD(phone, "phone"),
                   TANVEX_JSON_FIELD(orderRef, "orderRef"), TANVEX_JSON_FIELD(corpId, "corp_id"),
                   TANVEX_JSON_FIELD(token, "aToken"), TANVEX_JSON_FIELD(clickId, "clickid"),
                   TANVEX_JSON_FIELD(gclid, "gclid"), TANVEX_JSON_FIELD(trafficSource, "trafficSource"),
                   TANVEX_JSON_FIELD(utmTerm, "utm_term"), TANVEX_JSON_FIELD(source, "source"),
                   TANVEX_JSON_FIELD(platform, "platform"), TANVEX_JSON_FIELD(password, "tempPwd"),
                   TANVEX_JSON_FIELD(metricParamsField, "metricParams"))

// One device signed in to the account.
struct DeviceResponse {
    std::optional<QString> deviceId; // "aToken"
    QString deviceType;
    QString deviceName;
    bool logoutStatus = false; // the device has been signed out
    std::int64_t createdAt = 0;

    [[nodiscard]] AccountModel::DeviceModel asModel() const;
    bool operator==(const DeviceResponse&) const = default;
};

TANVEX_JSON_RECORD(DeviceResponse, TANVEX_JSON_FIELD(deviceId, "aToken"), TANVEX_JSON_FIELD(deviceType, "deviceType"),
                   TANVEX_JSON_FIELD(deviceName, "deviceName"), TANVEX_JSON_FIELD(logoutStatus, "logout_status"),
                   TANVEX_JSON_FIELD(createdAt, "createdAt"))

// One access record of the account.
struct SubscriptionInfoResponse {
    bool ok = false;
    std::optional<std::int64_t> endAt;
    std::optional<QString> endAtUtc;
    std::optional<std::int64_t> createdAt;

    // The end from "endAt", else from "endAtUtc"; the creation time 0 when absent.
    [[nodiscard]] AccountModel::SubscriptionModel asModel() const;
    bool operator==(const SubscriptionInfoResponse&) const = default;
};

TANVEX_JSON_RECORD(SubscriptionInfoResponse, TANVEX_JSON_FIELD(ok, "ok"), TANVEX_JSON_FIELD(endAt, "endAt"),
                   TANVEX_JSON_FIELD(endAtUtc, "endAtUtc"), TANVEX_JSON_FIELD(createdAt, "createdAt"))

// One personal server of an account reply; every key is required.
struct ServerPurchaseResponse {
    QString countryCode; // "country_code"
    QString tierId; // "plan_type"
    QString endAtUtc; // "endAtUtc": "yyyy-MM-dd HH:mm:ss" in UTC

    // The tier from the digits of "plan_type" (1 without digits or on overflow); the end date
    // from "endAtUtc", none when it does not parse.
    [[nodiscard]] AccountModel::ServerPurchaseModel asModel() const;
    bool operator==(const ServerPurchaseResponse&) const = default;
};

TANVEX_JSON_RECORD(ServerPurchaseResponse, TANVEX_JSON_REQUIRED(countryCode, "country_code"),
                   TANVEX_JSON_REQUIRED(tierId, "plan_type"), TANVEX_JSON_REQUIRED(endAtUtc, "endAtUtc"))

// The top-level record of the back end's account replies; also the stored account.
struct AccountResponse {
    std::optional<QString> token;
    std::optional<UserResponse> user;
    std::optional<std::int64_t> inviteCodeLegacy; // "invite_code"
    std::optional<QString> inviteCode; // "invite_code_separate"
    std::optional<SubscriptionInfoResponse> general;
    std::optional<SubscriptionInfoResponse> vip;
    std::optional<std::int32_t> errorCode;
    std::optional<QString> radiusSignIn; // "login"
    std::optional<QList<ServerPurchaseResponse>> personalServers;
    std::optional<QString> radiusPassword; // "password"
    std::optional<QList<DeviceResponse>> devices;
    bool isBanned = false; // "violation"
    // As the reply carried it; none: computedMetricParams() applies.
    std::optional<MetricParams> metricParamsField;

    // The reply's map, else the user's parameters followed by "isBanned" = "true"/"false".
    [[nodiscard]] MetricParams metricParams() const;
    [[nodiscard]] MetricParams computedMetricParams() const;

    // None without a user.
    [[nodiscard]] AccountModelPtr asModel(
        const QString& sampleMailDomain = AccountModel::defaultSampleMailDomain()) const;

    // metricParams takes no part.
    bool operator==(const AccountResponse& o) const;
};

TANVEX_JSON_RECORD(AccountResponse, TANVEX_JSON_FIELD(token, "token"), TANVEX_JSON_FIELD(user, "user"),
                   TANVEX_JSON_FIELD(inviteCodeLegacy, "invite_code"),
                   TANVEX_JSON_FIELD(inviteCode, "invite_code_separate"), TANVEX_JSON_FIELD(general, "subscriptions"),
                   TANVEX_JSON_FIELD(vip, "subscriptions_vip"), TANVEX_JSON_FIELD(errorCode, "error_code"),
                   TANVEX_JSON_FIELD(radiusSignIn, "login"), TANVEX_JSON_FIELD(personalServers, "personal_servers"),
                   TANVEX_JSON_FIELD(radiusPassword, "password"), TANVEX_JSON_FIELD(devices, "devices"),
                   TANVEX_JSON_FIELD(isBanned, "violation"), TANVEX_JSON_FIELD(metricParamsField, "metricParams"))

// The reply of the SMS code request.
struct SmsCodeData {
    std::optional<QString> code;
    bool operator==(const SmsCodeData&) const = default;
};
TANVEX_JSON_RECORD(SmsCodeData, TANVEX_JSON_FIELD(code, "code"))

struct ApiSmsCodeResponse {
    std::optional<QString> errorCode;
    std::optional<SmsCodeData> list; // one object, not an array
    bool operator==(const ApiSmsCodeResponse&) const = default;
};
TANVEX_JSON_RECORD(ApiSmsCodeResponse, TANVEX_JSON_FIELD(errorCode, "error_code"), TANVEX_JSON_FIELD(list, "list"))

// The reply of the check of an e-mailed reset code.
struct ApiVerifyCodeResponse {
    bool ok = false;
    std::optional<QString> resetToken;
    std::optional<QString> errorMessage;
    std::optional<std::int32_t> attemptsLeft;
    bool operator==(const ApiVerifyCodeResponse&) const = default;
};
TANVEX_JSON_RECORD(ApiVerifyCodeResponse, TANVEX_JSON_FIELD(ok, "ok"), TANVEX_JSON_FIELD(resetToken, "reset_token"),
                   TANVEX_JSON_FIELD(errorMessage, "error_message"), TANVEX_JSON_FIELD(attemptsLeft, "attempts_left"))

} // namespace tanvex::common::account
