#include "common/core/tracking/analytics/AnalyticsManagerImpl.h"

#include "common/core/cache/settings/CNKeys.h"
#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/Loggers.h"
#include "common/core/utils/UrlUtils.h"

#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>

namespace tanvex::common::tracking {

using coroutines::CancelledError;
using coroutines::CoroutineScope;
using coroutines::Task;

namespace {

const QString kNoNetworkMessage = QStringLiteral("Request failed: network connection is absent!");

// Values the debug record never shows in the clear.
bool isPersonal(const QString& name)
{
    return name == QLatin1String(MetricKeys::KEY_EMAIL) || name == QLatin1String(MetricKeys::KEY_PHONE) ||
           name == QLatin1String(MetricKeys::KEY_DEVICE_ID) || name == QLatin1String(MetricKeys::KEY_IDFA);
}

QString masked(const QString& value)
{
    return value.isEmpty() ? value : QStringLiteral("***");
}

settings::SettingsSerializer<QJsonObject> jsonObjectSerializer()
{
    return {[](const QJsonObject& object) {
                return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
            },
            [](QStringView text) -> Result<QJsonObject> {
                QJsonParseError error;
                const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
                if (error.error != QJsonParseError::NoError || !doc.isObject()) {
                    return failure(ErrorKind::Json, QStringLiteral("The stored account is not a JSON object"));
                }
                return doc.object();
            }};
}

} // namespace

const settings::NullableSettingsKey<QString>& AnalyticsManagerImpl::PreferredMetricHost()
{
    static const auto key = settings::nullableSettingsKey<QString>(QStringLiteral("preferred_metric_host"));
    return key;
}

const settings::NullableSettingsKey<QJsonObject>& AnalyticsManagerImpl::StoredAccount()
{
    static const auto key =
        settings::nullableSettingsKey<QJsonObject>(QStringLiteral("account"), jsonObjectSerializer());
    return key;
}

AnalyticsManagerImpl::AnalyticsManagerImpl(
    std::shared_ptr<settings::SettingsStore> settingsStore, std::shared_ptr<network::HttpClient> client,
    std::shared_ptr<utils::NetworkAvailability> connectivity, std::shared_ptr<TrackingConfig> configs,
    std::shared_ptr<utils::AppInfoProvider> appInfo, std::shared_ptr<MetricDao> metrics,
    std::shared_ptr<const utils::AppIdentity> identity, coroutines::Flow<bool> foreground, CoroutineScope scope)
    : m_settings(std::move(settingsStore)),
      m_client(std::move(client)),
      m_connectivity(std::move(connectivity)),
      m_configs(std::move(configs)),
      m_appInfo(std::move(appInfo)),
      m_metrics(std::move(metrics)),
      m_identity(std::move(identity)),
      m_foreground(std::move(foreground)),
      m_scope(scope)
{
    // Published once; a failing source leaves the parameters empty and goes to the scope's handler.
    m_scope.launch([state = m_staticParams, identity = m_identity, appInfo = m_appInfo]() -> Task<void> {
        state.setValue(co_await computeStaticParams(identity, appInfo));
    });
}

QString AnalyticsManagerImpl::userActionTable() const
{
    return QStringLiteral("UserAction") + m_identity->platformMetricKey();
}

void AnalyticsManagerImpl::allowBackgroundDrain(std::chrono::milliseconds duration)
{
    const qint64 end = coroutines::clock().wallMs() + duration.count();
    qint64 current = m_drainUntil.load();
    while (current < end && !m_drainUntil.compare_exchange_weak(current, end)) {
    }
}

Task<Result<void>> AnalyticsManagerImpl::trackAndWait(TrackingEvent event, bool sendCommonParams, bool retryFailure)
{
    const std::optional<QJsonObject> stored = co_await m_settings->get(StoredAccount());
    const MetricParams configParams = co_await m_configs->metricParams();
    const MetricParams staticParams = m_staticParams.value();
    const MetricParams attribution = co_await m_settings->get(settings::CNKeys::AttributionParams());
    std::optional<MetricAccount> account;
    if (stored) {
        account = MetricAccount::fromJson(*stored);
    }
    MetricEvent metric =
        buildMetricEvent(event, *m_appInfo, account, staticParams, configParams, attribution, sendCommonParams);
    co_return co_await sendMetric(std::move(metric), true, retryFailure);
}

Task<Result<void>> AnalyticsManagerImpl::sendMetric(MetricEvent metric, bool awaitNetwork, bool retryFailure)
{
    co_return co_await coroutines::runCatchingCancellable(send(std::move(metric), awaitNetwork, retryFailure));
}

Task<void> AnalyticsManagerImpl::send(MetricEvent metric, bool awaitNetwork, bool retryFailure)
{
    const QStringList domains = co_await m_configs->getTrackingDomains();
    if (awaitNetwork) {
        const std::optional<bool> online =
            co_await coroutines::withTimeout(kNetworkWaitMs, m_connectivity->waitAvailableNetwork());
        if (!online && retryFailure) {
            co_await m_metrics->saveMetric(metric);
            throw ErrorException(Error(ErrorKind::Network, kNoNetworkMessage));
        }
    }

    const network::HttpBody body = co_await coroutines::onBackground([metric]() {
        QList<std::pair<QString, QString>> fields;
        fields.reserve(metric.params.size() + 1);
        fields.append({QString::fromLatin1(kMetricField), metric.table});
        for (const auto& entry : metric.params) {
            fields.append({entry.key, entry.value});
        }
        return network::HttpBody::form(fields);
    });

    const QStringList ordered = co_await domainsInPreferredOrder(domains);
    if (ordered.isEmpty()) {
        throw ErrorException(Error::allItemsFailed());
    }
    Error last;
    for (const QString& domain : ordered) {
        std::optional<Error> refused;
        try {
            refused = co_await postTo(metric, body, domain, retryFailure);
        } catch (const CancelledError&) {
            throw;
        } catch (...) {
            last = errorFromException(std::current_exception());
            continue;
        }
        if (refused) {
            throw ErrorException(std::move(*refused));
        }
        co_return;
    }
    throw ErrorException(std::move(last));
}

Task<std::optional<Error>> AnalyticsManagerImpl::postTo(const MetricEvent& metric, const network::HttpBody& body,
                                                        const QString& domain, bool retryFailure)
{
    const QString url = valueOrThrow(utils::appendToUrl(domain, {QString::number(metric.app)}));
    const network::HttpResponse response = co_await m_client->send(network::HttpRequest::post(QUrl(url), body));
    logMetricRequestResult(metric, domain, response);
    const std::optional<QString> preferred = co_await m_settings->get(PreferredMetricHost());
    if (response.isSuccess()) {
        if (preferred != domain) {
            co_await m_settings->set(PreferredMetricHost(), domain);
        }
        co_return std::nullopt;
    }
    if (preferred == domain) {
        co_await m_settings->set(PreferredMetricHost(), std::nullopt);
    }
    Error refused(ErrorKind::Http, QStringLiteral("Request failed: ") + response.statusText(), response.status);
    if (!retryFailure) {
        // Refused and not to be retried: the send fails at once, nothing stored, no other domain.
        co_return refused;
    }
    co_await m_metrics->saveMetric(metric);
    throw ErrorException(std::move(refused));
}

Task<QStringList> AnalyticsManagerImpl::domainsInPreferredOrder(QStringList domains)
{
    const std::optional<QString> preferred = co_await m_settings->get(PreferredMetricHost());
    QStringList out;
    if (preferred && domains.contains(*preferred)) {
        domains.removeOne(*preferred);
        out.append(*preferred);
    }
    std::shuffle(domains.begin(), domains.end(), *QRandomGenerator::global());
    out.append(domains);
    co_return out;
}

void AnalyticsManagerImpl::logMetricRequestResult(const MetricEvent& metric, const QString& domain,
                                                  const network::HttpResponse& response) const
{
    if (metric.table != userActionTable()) {
        return;
    }
    QString text;
    text += QStringLiteral("TrackingEventTable: ") + metric.table + QLatin1Char('\n');
    text += QStringLiteral("TrackingEventId: ") + metric.id + QLatin1Char('\n');
    text += QStringLiteral("TrackingEventParams: \n");
    for (const auto& entry : metric.params) {
        text += entry.key + QLatin1Char('=') + (isPersonal(entry.key) ? masked(entry.value) : entry.value) +
                QLatin1Char('\n');
    }
    text += QStringLiteral("TrackingDomain: ") + domain + QLatin1Char('\n');
    text += QStringLiteral("TrackingResponseStatus: ") + response.statusText() + QLatin1Char('\n');
    text += QStringLiteral("TrackingResponseStatusSuccess: ") +
            (response.isSuccess() ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char('\n');
    text += QStringLiteral("TrackingResponseBody: ") + response.text();
    utils::logMessage(text, QStringLiteral("Metrics"));
}

// Queue and resend.

Task<void> AnalyticsManagerImpl::execute()
{
    co_await reportQueueDepth();
    // The loop holds the manager during a pass only, so the manager can go while the loop pauses.
    std::weak_ptr<AnalyticsManager> weak = weak_from_this();
    AnalyticsManagerImpl* unowned = weak.expired() ? this : nullptr;
    m_scope.launch([weak, unowned]() -> Task<void> {
        while (true) {
            std::shared_ptr<AnalyticsManager> keep = weak.lock();
            AnalyticsManagerImpl* self = keep ? static_cast<AnalyticsManagerImpl*>(keep.get()) : unowned;
            if (!self) {
                co_return;
            }
            co_await self->resendBacklog();
            keep.reset();
            co_await coroutines::delay(kResendPeriodMs);
        }
    });
}

Task<void> AnalyticsManagerImpl::reportQueueDepth()
{
    const Result<qint32> count = co_await coroutines::runCatchingCancellable(m_metrics->countMetrics());
    if (!count || *count == 0) {
        co_return;
    }
    TrackingValues values{{QStringLiteral("action"), QStringLiteral("MetricQueue")},
                          {QStringLiteral("actionGroup"), QStringLiteral("Logs")},
                          {QStringLiteral("log"), QStringLiteral("queue=") + QString::number(*count)}};
    TrackingEvent event(userActionTable(), std::move(values), m_identity->analyticsProjectId());
    std::shared_ptr<AnalyticsManager> keep = weak_from_this().lock();
    m_scope.launch([keep, self = this, event = std::move(event)]() -> Task<void> {
        (void)co_await self->trackAndWait(event, true, false);
    });
}

Task<bool> AnalyticsManagerImpl::drainWindowOpen()
{
    if (coroutines::clock().wallMs() >= m_drainUntil.load()) {
        (void)co_await coroutines::first(m_foreground, [](bool foreground) { return foreground; });
    }
    const std::optional<bool> online =
        co_await coroutines::withTimeout(kNetworkWaitMs, m_connectivity->waitAvailableNetwork());
    co_return online.value_or(false);
}

Task<void> AnalyticsManagerImpl::resendBacklog()
{
    if (!co_await drainWindowOpen()) {
        co_return;
    }
    const QList<MetricEvent> rows = co_await m_metrics->getMetrics(kResendBatch);
    utils::logMessage(QStringLiteral("Resending count: ") + QString::number(rows.size()), QStringLiteral("Resending"));
    for (qsizetype start = 0; start < rows.size(); start += kResendGroup) {
        if (!co_await drainWindowOpen()) {
            co_return;
        }
        const QList<MetricEvent> group = rows.mid(start, kResendGroup);
        auto delivered = std::make_shared<std::vector<bool>>(group.size(), false);
        co_await coroutines::coroutineScope([this, group, delivered](CoroutineScope scope) -> Task<void> {
            for (qsizetype i = 0; i < group.size(); ++i) {
                scope.launch([this, metric = group.at(i), delivered, i]() -> Task<void> {
                    const Result<void> result = co_await sendMetric(metric, false, true);
                    (*delivered)[size_t(i)] = result.has_value();
                });
            }
            co_return;
        });

        QStringList remove;
        QStringList exhausted;
        for (qsizetype i = 0; i < group.size(); ++i) {
            const QString& id = group.at(i).id;
            if ((*delivered)[size_t(i)]) {
                m_failureCounts.remove(id);
                remove.append(id);
                continue;
            }
            const int count = ++m_failureCounts[id];
            if (count >= kFailureLimit) {
                m_failureCounts.remove(id);
                exhausted.append(id);
            }
        }
        const bool anyDelivered = !remove.isEmpty();
        remove.append(exhausted);
        if (!remove.isEmpty()) {
            co_await m_metrics->removeMetricsById(remove);
        }
        if (!anyDelivered) {
            co_return;
        }
    }
}

} // namespace tanvex::common::tracking
