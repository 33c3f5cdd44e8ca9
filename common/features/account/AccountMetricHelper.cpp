#include "common/features/account/AccountMetricHelper.h"

#include "common/core/utils/json/JsonReader.h"
#include "common/core/utils/json/JsonWriter.h"
#include "common/features/account/AccountRepository.h"

#include <array>

namespace tanvex::common::account {
namespace {

bool isCredentialKey(const QString& key)
{
    static const std::array<QString, 6> keys{QStringLiteral("token"),       QStringLiteral("aToken"),
                                             QStringLiteral("password"),    QStringLiteral("tempPwd"),
                                             QStringLiteral("reset_token"), QStringLiteral("code")};
    for (const QString& k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

json::JsonValue blank(const json::JsonValue& value)
{
    if (value.isObject()) {
        json::JsonObject out;
        for (const auto& entry : value.object()) {
            out.insert(entry.key, isCredentialKey(entry.key) ? json::JsonValue::string(QString()) : blank(entry.value));
        }
        return json::JsonValue::fromObject(std::move(out));
    }
    if (value.isArray()) {
        json::JsonArray out;
        for (const auto& element : value.array()) {
            out.append(blank(element));
        }
        return json::JsonValue::fromArray(std::move(out));
    }
    return value;
}

bool isDigits(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isDigit()) {
            return false;
        }
    }
    return true;
}

} // namespace

AccountMetricHelper::AccountMetricHelper(std::shared_ptr<tracking::AnalyticsManager> metric,
                                         std::weak_ptr<AccountRepository> account,
                                         std::shared_ptr<utils::AppInfoProvider> appInfo)
    : m_metric(std::move(metric)), m_account(std::move(account)), m_appInfo(std::move(appInfo))
{
}

QString AccountMetricHelper::blankCredentials(const QString& text)
{
    const Result<json::JsonValue> tree = json::parse(QStringView(text));
    if (!tree || !(tree->isObject() || tree->isArray())) {
        return text;
    }
    return json::writeString(blank(*tree));
}

void AccountMetricHelper::accountApiAction(ApiRequestType type, const QString& idfa, const QString& phone,
                                           const QString& email, const QString& responseBody, const QString& status)
{
    tracking::TrackingValues values;
    values.insert(QStringLiteral("result"), status);
    values.insert(QStringLiteral("endpointType"), metricKey(type));
    values.insert(QStringLiteral("responseData"), blankCredentials(responseBody));
    values.insert(QStringLiteral("requestDataIdfa"), idfa);
    values.insert(QStringLiteral("requestDataPhone"), phone);
    values.insert(QStringLiteral("requestDataEmail"), email);
    values.insert(QStringLiteral("requestDataPassword"), QString());
    if (m_metric) {
        m_metric->track(tracking::TrackingEvent(QStringLiteral("accountApiEvents"), std::move(values)).withPlatform(),
                        true);
    }
}

coroutines::Task<void> AccountMetricHelper::metric(ApiRequestType type, QString response, bool success,
                                                   std::optional<QString> login)
{
    std::optional<QString> phone;
    std::optional<QString> email;
    if (login && isDigits(*login)) {
        phone = login;
    }
    if (login && login->contains(u'@')) {
        email = login;
    }
    const QString idfa = co_await m_appInfo->deviceId();
    auto stored = [this]() -> coroutines::Task<AccountModelPtr> {
        const std::shared_ptr<AccountRepository> repository = m_account.lock();
        if (!repository) {
            co_return nullptr;
        }
        const auto property = repository->account();
        co_return co_await property->get();
    };
    if (!phone) {
        const AccountModelPtr account = co_await stored();
        phone = account ? account->phone() : QString();
    }
    if (!email) {
        const AccountModelPtr account = co_await stored();
        email = account ? account->email() : QString();
    }
    accountApiAction(type, idfa, *phone, *email, response,
                     success ? QStringLiteral("success") : QStringLiteral("failure"));
}

} // namespace tanvex::common::account
