#pragma once

#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/network/http/HttpClient.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/tracking/analytics/MetricParams.h"
#include "common/core/tracking/analytics/TrackingConfig.h"
#include "common/core/tracking/dao/MetricDao.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/StartUpTask.h"
#include "common/core/utils/StartUpTaskManager.h"

#include <QHash>
#include <QJsonObject>

#include <atomic>
#include <memory>
#include <optional>

namespace tanvex::common::tracking {

// The single sender of analytics events: builds each event with the common parameters, posts it
// as a form to the tracking domains (the domain that last accepted an event first, the others
// shuffled), keeps failed events in the table metrics and resends them every 10 s in groups of 3.
class AnalyticsManagerImpl final : public AnalyticsManager, public utils::StartUpTask {
public:
    static constexpr const char* kMetricField = "metric";
    static constexpr qint64 kNetworkWaitMs = 3000;
    static constexpr qint64 kResendPeriodMs = 10000;
    static constexpr qint32 kResendBatch = 200;
    static constexpr qsizetype kResendGroup = 3;
    static constexpr int kFailureLimit = 20;

    // "preferred_metric_host": the tracking domain that last accepted an event, absent when none.
    [[nodiscard]] static const settings::NullableSettingsKey<QString>& PreferredMetricHost();
    // "account": the stored account, read as its JSON object.
    [[nodiscard]] static const settings::NullableSettingsKey<QJsonObject>& StoredAccount();

    // `client` is the client without API-call metrics ("no_analytics_client"); `configs` is the
    // configuration store through trackingConfigOf; `foreground` is the app's life cycle seen as
    // "in the foreground" (Started or Resumed). Work runs in a scope of the manager's own inside
    // `scope` (the application scope), which ends with the manager.
    AnalyticsManagerImpl(std::shared_ptr<settings::SettingsStore> settingsStore,
                         std::shared_ptr<network::HttpClient> client,
                         std::shared_ptr<utils::NetworkAvailability> connectivity,
                         std::shared_ptr<TrackingConfig> configs, std::shared_ptr<utils::AppInfoProvider> appInfo,
                         std::shared_ptr<MetricDao> metrics, std::shared_ptr<const utils::AppIdentity> identity,
                         coroutines::Flow<bool> foreground, coroutines::CoroutineScope scope);

    void allowBackgroundDrain(std::chrono::milliseconds duration) override;
    coroutines::Task<Result<void>> trackAndWait(TrackingEvent event, bool sendCommonParams, bool retryFailure) override;

    // Reports the queue depth and starts the resend loop; returns without waiting for the loop.
    coroutines::Task<void> execute() override;

    // One send of a built event over the tracking domains.
    coroutines::Task<Result<void>> sendMetric(MetricEvent metric, bool awaitNetwork = true, bool retryFailure = true);
    // One resend pass over the stored events.
    coroutines::Task<void> resendBacklog();

    // The static common parameters: empty until computed.
    [[nodiscard]] coroutines::StateFlow<MetricParams> staticParams() const { return m_staticParams; }
    [[nodiscard]] qint64 drainUntil() const { return m_drainUntil.load(); }

private:
    coroutines::Task<void> send(MetricEvent metric, bool awaitNetwork, bool retryFailure);
    // None when the domain accepted the event; the send's failure when it refused it and no
    // other domain is to be tried; throws to move on to the next domain.
    coroutines::Task<std::optional<Error>> postTo(const MetricEvent& metric, const network::HttpBody& body,
                                                  const QString& domain, bool retryFailure);
    coroutines::Task<QStringList> domainsInPreferredOrder(QStringList domains);
    coroutines::Task<bool> drainWindowOpen();
    coroutines::Task<void> reportQueueDepth();
    void logMetricRequestResult(const MetricEvent& metric, const QString& domain,
                                const network::HttpResponse& response) const;
    [[nodiscard]] QString userActionTable() const;

    std::shared_ptr<settings::SettingsStore> m_settings;
    std::shared_ptr<network::HttpClient> m_client;
    std::shared_ptr<utils::NetworkAvailability> m_connectivity;
    std::shared_ptr<TrackingConfig> m_configs;
    std::shared_ptr<utils::AppInfoProvider> m_appInfo;
    std::shared_ptr<MetricDao> m_metrics;
    std::shared_ptr<const utils::AppIdentity> m_identity;
    coroutines::Flow<bool> m_foreground;

    coroutines::MutableStateFlow<MetricParams> m_staticParams;
    std::atomic<qint64> m_drainUntil{0};
    QHash<QString, int> m_failureCounts; // only the resend loop touches it
    coroutines::OwnedScope m_scope; // inside the given scope; last: its work uses the members above
};

} // namespace tanvex::common::tracking
