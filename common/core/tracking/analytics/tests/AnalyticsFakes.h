#pragma once

// Test doubles of the analytics collaborators.

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/tracking/analytics/TrackingConfig.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/tracking/dao/MetricDao.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/StartUpTaskManager.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <ostream>

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

namespace tanvex::common::tracking::testing {

// The metrics table in memory, in insertion order; records the deletes.
class FakeMetricDao final : public MetricDao {
public:
    coroutines::Task<qint32> countMetrics() override
    {
        if (failCount) {
            throw ErrorException(Error(ErrorKind::Database, QStringLiteral("count failed")));
        }
        co_return qint32(rows.size());
    }
    coroutines::Task<QList<MetricEvent>> getAllMetrics() override { co_return rows; }
    coroutines::Task<QList<MetricEvent>> getMetrics(qint32 limit) override
    {
        co_return limit < 0 ? rows : rows.mid(0, limit);
    }
    coroutines::Task<void> removeMetricsById(QStringList ids) override
    {
        removed.append(ids);
        rows.removeIf([&ids](const MetricEvent& m) { return ids.contains(m.id); });
        co_return;
    }
    coroutines::Task<void> saveMetric(MetricEvent metric) override
    {
        ++saves;
        for (MetricEvent& row : rows) {
            if (row.id == metric.id) {
                row = metric;
                co_return;
            }
        }
        rows.append(metric);
    }

    [[nodiscard]] QStringList ids() const
    {
        QStringList out;
        for (const auto& r : rows) {
            out << r.id;
        }
        return out;
    }

    QList<MetricEvent> rows;
    QList<QStringList> removed;
    int saves = 0;
    bool failCount = false;
};

class FakeAppInfo final : public utils::AppInfoProvider {
public:
    QString applicationBundleId() const override { return QStringLiteral("com.tanvex.test"); }
    QString countryCode() const override { return country; }
    QString deviceModel() const override { return QStringLiteral("TestBook"); }
    std::optional<QString> idfa() const override { return QStringLiteral("IDFA-1"); }
    QString manufacturer() const override { return QStringLiteral("Test"); }
    QString systemLocale() const override { return QStringLiteral("en"); }
    QString systemVersion() const override { return QStringLiteral("14.1"); }
    coroutines::Task<QString> dateOfInstallation() override { co_return QStringLiteral("2026-01-02"); }
    coroutines::Task<QString> deviceId() override { co_return QStringLiteral("DEVICE-1"); }

    QString country = QStringLiteral("US");
};

class FakeTrackingConfig final : public TrackingConfig {
public:
    coroutines::Task<QStringList> getTrackingDomains() override { co_return domains; }
    coroutines::Task<json::OrderedMap<QString>> metricParams() override { co_return params; }

    QStringList domains;
    json::OrderedMap<QString> params;
};

// Online at once, or never (callers bound the wait).
class FakeNetwork final : public utils::NetworkAvailability {
public:
    coroutines::Task<bool> waitAvailableNetwork() override
    {
        ++waits;
        if (!online) {
            co_await coroutines::delay(24LL * 3600 * 1000);
        }
        co_return true;
    }
    bool online = true;
    int waits = 0;
};

// An identity with a chosen version suffix, on macOS.
class TestIdentity final : public utils::AppIdentity {
public:
    explicit TestIdentity(QString suffix = QStringLiteral("txm")) : m_suffix(std::move(suffix)) {}
    qint32 analyticsProjectId() const override { return 830; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("2.3.4"); }
    QString configAuthorizationKey() const override { return QStringLiteral("test-key"); }
    utils::ConfigScheme configScheme() const override { return utils::LegacyConfigScheme{QStringLiteral("test_1.0")}; }
    utils::Platform platform() const override { return utils::Platform::MacOS; }
    QString versionSuffix() const override { return m_suffix; }

private:
    QString m_suffix;
};

using coroutines::drive;

} // namespace tanvex::common::tracking::testing
