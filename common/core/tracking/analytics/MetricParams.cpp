#include "common/core/tracking/analytics/MetricParams.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/utils/UuidUtils.h"

#include <QJsonValue>

#include <atomic>
#include <limits>

namespace tanvex::common::tracking {

using coroutines::Task;

namespace {

constexpr qint64 kUnset = std::numeric_limits<qint64>::min();
std::atomic<qint64> g_sessionStart{kUnset};

QString str(const char* key)
{
    return QString::fromLatin1(key);
}

std::optional<QString> textOf(const QJsonValue& value)
{
    if (value.isString()) {
        return value.toString();
    }
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    return value.toVariant().toString();
}

qint64 nowSeconds()
{
    return coroutines::clock().wallMs() / 1000;
}

bool hasNonBlank(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

} // namespace

MetricAccount MetricAccount::fromJson(const QJsonObject& account)
{
    MetricAccount out;
    out.token = textOf(account.value(QStringLiteral("token")));
    const QJsonValue user = account.value(QStringLiteral("user"));
    if (user.isObject()) {
        out.email = textOf(user.toObject().value(QStringLiteral("email")));
        out.phone = textOf(user.toObject().value(QStringLiteral("phone")));
    }
    const QJsonObject params = account.value(QStringLiteral("metricParams")).toObject();
    for (auto it = params.begin(); it != params.end(); ++it) {
        out.metricParams.insert(it.key(), textOf(it.value()));
    }
    return out;
}

QString attributionParamName(const QString& name)
{
    QString out = QStringLiteral("branch");
    for (const char32_t c : name.toUcs4()) {
        if (QChar::isLetter(c) || QChar::isDigit(c)) {
            out.append(QString::fromUcs4(&c, 1));
        }
    }
    return out;
}

MetricEvent buildMetricEvent(const TrackingEvent& event, const utils::AppInfoProvider& appInfo,
                             const std::optional<MetricAccount>& account, const MetricParams& staticParams,
                             const MetricParams& configMetricParams, const MetricParams& attributionParams,
                             bool includeCommonParams)
{
    MetricEvent metric;
    metric.id = utils::fullUUID();
    metric.app = event.app;
    metric.table = event.table;
    MetricParams& params = metric.params;

    if (includeCommonParams) {
        for (const auto& entry : staticParams) {
            params.insert(entry.key, entry.value);
        }
        params.insert(str(MetricKeys::KEY_IDFA), appInfo.idfa().value_or(QString()));
        params.insert(str(MetricKeys::KEY_DEVICE_CODE), appInfo.countryCode().toLower());
        params.insert(str(MetricKeys::KEY_LANGUAGE_CODE), appInfo.systemLocale());
        params.insert(str(MetricKeys::KEY_TIMESTAMP), QString::number(nowSeconds()));
        const qint64 now = nowSeconds();
        qint64 start = g_sessionStart.load();
        if (start == kUnset) {
            qint64 expected = kUnset;
            const qint64 taken = nowSeconds();
            start = g_sessionStart.compare_exchange_strong(expected, taken) ? taken : expected;
        }
        params.insert(str(MetricKeys::KEY_SESSION_TIME), QString::number(now - start));
        params.insert(str(MetricKeys::KEY_EMAIL), account ? account->email.value_or(QString()) : QString());
        params.insert(str(MetricKeys::KEY_PHONE), account ? account->phone.value_or(QString()) : QString());
    }

    MetricParams attribution;
    for (const auto& entry : attributionParams) {
        attribution.insert(attributionParamName(entry.key), entry.value);
    }
    for (const auto& entry : attribution) {
        params.insert(entry.key, entry.value);
    }

    params.insert(str(MetricKeys::KEY_IS_LOGGED_IN),
                  account && hasNonBlank(account->token) ? QStringLiteral("true") : QStringLiteral("false"));

    if (account) {
        for (const auto& entry : account->metricParams) {
            params.insert(entry.key, entry.value.value_or(QString()));
        }
    }
    for (const auto& entry : configMetricParams) {
        params.insert(entry.key, entry.value);
    }
    for (const auto& entry : event.trackingValues) {
        params.insert(entry.key, entry.value);
    }
    return metric;
}

Task<MetricParams> computeStaticParams(std::shared_ptr<const utils::AppIdentity> identity,
                                       std::shared_ptr<utils::AppInfoProvider> appInfo)
{
    MetricParams params;
    QString version = identity->applicationVersion();
    const QString suffix = identity->versionSuffix();
    if (!suffix.trimmed().isEmpty()) {
        version += QLatin1Char('.') + suffix;
    }
    params.insert(str(MetricKeys::KEY_APP_VERSION), version);
    params.insert(str(MetricKeys::KEY_INSTALL_DATE), co_await appInfo->dateOfInstallation());
    params.insert(str(MetricKeys::KEY_DEVICE_MODEL), appInfo->deviceModel());
    params.insert(str(MetricKeys::KEY_DEVICE_ID), co_await appInfo->deviceId());
    params.insert(str(MetricKeys::KEY_APP_NAME), identity->appName());
    params.insert(str(MetricKeys::KEY_SYSTEM_VERSION), appInfo->systemVersion());
    params.insert(str(MetricKeys::KEY_SESSION), utils::fullUUID());
    co_return params;
}

std::optional<qint64> sessionStart()
{
    const qint64 start = g_sessionStart.load();
    return start == kUnset ? std::nullopt : std::optional<qint64>(start);
}

namespace detail {
void resetSessionStart()
{
    g_sessionStart.store(kUnset);
}
} // namespace detail

} // namespace tanvex::common::tracking
