#pragma once

#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/database/MapConverter.h"
#include "common/core/tracking/dao/MetricDao.h"

namespace tanvex::common::tracking {

// MetricDao over the table metrics of MainDatabase; params travel through MapConverter.
class MetricDao_Impl final : public MetricDao {
public:
    explicit MetricDao_Impl(database::MainDatabase& db) : m_db(db) {}

    coroutines::Task<qint32> countMetrics() override;
    coroutines::Task<QList<MetricEvent>> getAllMetrics() override;
    coroutines::Task<QList<MetricEvent>> getMetrics(qint32 limit) override;
    coroutines::Task<void> removeMetricsById(QStringList ids) override;
    coroutines::Task<void> saveMetric(MetricEvent metric) override;

private:
    database::MainDatabase& m_db;
    database::MapConverter m_converter;
};

} // namespace tanvex::common::tracking

namespace tanvex::common::database {
// The table-access object of the table metrics of `db`, made once per database.
[[nodiscard]] std::shared_ptr<tracking::MetricDao> metrics(MainDatabase& db);
} // namespace tanvex::common::database
