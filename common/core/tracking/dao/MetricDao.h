#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/tracking/dao/MetricEvent.h"

#include <QList>
#include <QStringList>

namespace tanvex::common::tracking {

// Access to the table metrics, the queue of analytics events: each event is stored before it is
// sent, read in batches, counted and removed once sent. Operations fail with ErrorException
// (ErrorKind::Database; ErrorKind::Json for a stored params text that is no JSON object of texts).
class MetricDao {
public:
    virtual ~MetricDao() = default;

    virtual coroutines::Task<qint32> countMetrics() = 0;
    // Every row, in the order SQLite returns them.
    virtual coroutines::Task<QList<MetricEvent>> getAllMetrics() = 0;
    // At most `limit` rows (every row for a negative limit), in the order SQLite returns them.
    virtual coroutines::Task<QList<MetricEvent>> getMetrics(qint32 limit) = 0;
    virtual coroutines::Task<void> removeMetricsById(QStringList ids) = 0;
    // Inserts the event, or updates the row that has its id.
    virtual coroutines::Task<void> saveMetric(MetricEvent metric) = 0;
};

} // namespace tanvex::common::tracking
