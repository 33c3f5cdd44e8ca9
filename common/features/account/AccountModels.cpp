#include "common/core/utils/TimeUtils.h"
#include "common/features/account/AccountModel.h"
#include "common/features/account/AccountResponse.h"
#include "common/features/account/UserModel.h"

#include <limits>

namespace tanvex::common::account {
namespace {

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool isBlank(const std::optional<QString>& text)
{
    return !text || isBlank(*text);
}

QString orEmpty(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

} // namespace

UserModel::UserModel(QString email_, QString phone_, QString password_, QString orderRef_, QString corpId_,
                     QString token_, QString clickId_, QString gclid_, QString trafficSource_, QString utmTerm_,
                     QString source_, QString platform_)
    : email(std::move(email_)),
      phone(std::move(phone_)),
      password(std::move(password_)),
      orderRef(std::move(orderRef_)),
      corpId(std::move(corpId_)),
      token(std::move(token_)),
      clickId(std::move(clickId_)),
      gclid(std::move(gclid_)),
      trafficSource(std::move(trafficSource_)),
      utmTerm(std::move(utmTerm_)),
      source(std::move(source_)),
      platform(std::move(platform_)),
      m_login(isBlank(email) ? phone : email)
{
}

bool UserModel::operator==(const UserModel& o) const
{
    return email == o.email && phone == o.phone && password == o.password && orderRef == o.orderRef &&
           corpId == o.corpId && token == o.token && clickId == o.clickId && gclid == o.gclid &&
           trafficSource == o.trafficSource && utmTerm == o.utmTerm && source == o.source && platform == o.platform;
}

AccountModel::AccountModel(UserModel user_, std::optional<QString> inviteCode_, QList<ServerPurchaseModel> servers,
                           std::optional<QString> radiusPassword_, std::optional<QString> radiusLogin_,
                           QList<DeviceModel> devices_, bool isBanned_, QString token_, const QString& sampleMailDomain,
                           std::optional<SubscriptionModel> general_, std::optional<SubscriptionModel> vip_)
    : user(std::move(user_)),
      inviteCode(std::move(inviteCode_)),
      personalServers(std::move(servers)),
      radiusPassword(std::move(radiusPassword_)),
      radiusLogin(std::move(radiusLogin_)),
      devices(std::move(devices_)),
      isBanned(isBanned_),
      token(std::move(token_)),
      general(std::move(general_)),
      vip(std::move(vip_)),
      m_login(user.email.isEmpty() ? user.phone : user.email),
      m_isSampleMail(user.email.contains(QLatin1Char('@') + sampleMailDomain))
{
}

bool AccountModel::hasActiveVip() const
{
    return vip && vip->isActiveAt(utils::now());
}

bool AccountModel::hasActiveGeneral() const
{
    return general && general->isActiveAt(utils::now());
}

AccountModel::SubscriptionModel SubscriptionInfoResponse::asModel() const
{
    std::optional<std::int64_t> end = endAt;
    if (!end && endAtUtc) {
        if (const Result<qint64> ms = utils::getUnixTimeMillis(*endAtUtc)) {
            end = *ms;
        }
    }
    return {ok, end, createdAt.value_or(0)};
}

bool AccountModel::isRadiusCredsEmpty() const
{
    return isBlank(radiusLogin) || isBlank(radiusPassword);
}

const QString& AccountModel::defaultSampleMailDomain()
{
    static const QString domain = QStringLiteral("sample.tanvex.test");
    return domain;
}

// --- records ---

MetricParams UserResponse::computedMetricParams() const
{
    return MetricParams{{QStringLiteral("clickid"), clickId},
                        {QStringLiteral("gclid"), gclid},
                        {QStringLiteral("trafficSource"), trafficSource},
                        {QStringLiteral("utm_term"), utmTerm},
                        {QStringLiteral("source"), source},
                        {QStringLiteral("corp_id"), corpId}};
}

MetricParams UserResponse::metricParams() const
{
    return metricParamsField ? *metricParamsField : computedMetricParams();
}

UserModel UserResponse::asModel(const std::optional<QString>& rootToken) const
{
    return UserModel(orEmpty(email), orEmpty(phone), orEmpty(password), orEmpty(orderRef), orEmpty(corpId),
                     rootToken ? *rootToken : orEmpty(token), orEmpty(clickId), orEmpty(gclid), orEmpty(trafficSource),
                     orEmpty(utmTerm), orEmpty(source), orEmpty(platform));
}

bool UserResponse::operator==(const UserResponse& o) const
{
    return email == o.email && phone == o.phone && orderRef == o.orderRef && corpId == o.corpId && token == o.token &&
           clickId == o.clickId && gclid == o.gclid && trafficSource == o.trafficSource && utmTerm == o.utmTerm &&
           source == o.source && platform == o.platform && password == o.password;
}

AccountModel::DeviceModel DeviceResponse::asModel() const
{
    return {orEmpty(deviceId), deviceType, deviceName, logoutStatus};
}

AccountModel::ServerPurchaseModel ServerPurchaseResponse::asModel() const
{
    QString digits;
    for (const QChar c : tierId) {
        if (c.isDigit()) {
            digits += QString::number(c.digitValue());
        }
    }
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    std::int32_t tier = 1;
    if (ok && digits.size() <= 10 && value <= std::numeric_limits<std::int32_t>::max()) {
        tier = static_cast<std::int32_t>(value);
    }
    std::optional<std::int64_t> endAt;
    if (const Result<qint64> ms = utils::getUnixTimeMillis(endAtUtc)) {
        endAt = *ms;
    }
    return {countryCode, tier, endAt, endAtUtc};
}

MetricParams AccountResponse::computedMetricParams() const
{
    MetricParams out = user ? user->metricParams() : MetricParams{};
    out.insert(QStringLiteral("isBanned"), isBanned ? QStringLiteral("true") : QStringLiteral("false"));
    return out;
}

MetricParams AccountResponse::metricParams() const
{
    return metricParamsField ? *metricParamsField : computedMetricParams();
}

AccountModelPtr AccountResponse::asModel(const QString& sampleMailDomain) const
{
    if (!user) {
        return nullptr;
    }
    QString modelToken;
    if (token && !token->isEmpty()) {
        modelToken = *token;
    } else if (user->token) {
        modelToken = *user->token;
    }
    std::optional<QString> invite = inviteCode;
    if (!invite && inviteCodeLegacy) {
        invite = QString::number(*inviteCodeLegacy);
    }
    QList<AccountModel::ServerPurchaseModel> servers;
    for (const ServerPurchaseResponse& s : personalServers.value_or(QList<ServerPurchaseResponse>{})) {
        servers.append(s.asModel());
    }
    QList<AccountModel::DeviceModel> deviceModels;
    for (const DeviceResponse& d : devices.value_or(QList<DeviceResponse>{})) {
        deviceModels.append(d.asModel());
    }
    return std::make_shared<const AccountModel>(user->asModel(token), std::move(invite), std::move(servers),
                                                radiusPassword, radiusSignIn, std::move(deviceModels), isBanned,
                                                std::move(modelToken), sampleMailDomain,
                                                general ? std::optional(general->asModel()) : std::nullopt,
                                                vip ? std::optional(vip->asModel()) : std::nullopt);
}

bool AccountResponse::operator==(const AccountResponse& o) const
{
    return token == o.token && user == o.user && inviteCodeLegacy == o.inviteCodeLegacy && inviteCode == o.inviteCode &&
           general == o.general && vip == o.vip && errorCode == o.errorCode && radiusSignIn == o.radiusSignIn &&
           personalServers == o.personalServers && radiusPassword == o.radiusPassword && devices == o.devices &&
           isBanned == o.isBanned;
}

} // namespace tanvex::common::account
