#pragma once

#include "common/core/utils/json/OrderedMap.h"

#include <QString>

namespace tanvex::common::tracking {

// One analytics event waiting to be sent, and one row of the table metrics, keyed by `id`.
struct MetricEvent {
    QString id; // upper-case UUID text with dashes, made when the event is built
    qint32 app = 0; // the event's app number
    QString table; // the event's table name
    json::OrderedMap<QString> params;

    bool operator==(const MetricEvent&) const = default;
};

} // namespace tanvex::common::tracking
