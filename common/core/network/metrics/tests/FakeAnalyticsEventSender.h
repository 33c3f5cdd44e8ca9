/*
 * Records tracked events in call order, so that a test can look up their values by key afterwards.
 */
#pragma once

#include "common/core/network/metrics/AnalyticsEventSender.h"

#include <QMap>

namespace tanvex::common::network::testing {

// Keeps every event it is given.
class FakeAnalyticsEventSender final : public AnalyticsEventSender {
public:
    struct Event {
        QString table;
        QList<std::pair<QString, QString>> values;
        bool sendCommonParams = false;

        // The first match wins. A missing key gives "<absent>", which lets a test tell it from a
        // key recorded with an empty value.
        [[nodiscard]] QString value(const QString& key) const
        {
            for (const auto& [k, v] : values) {
                if (k == key) {
                    return v;
                }
            }
            return QStringLiteral("<absent>");
        }
        // Keeps the order of the tracked list and its duplicates, so comparing the result checks
        // order as well.
        [[nodiscard]] QStringList keys() const
        {
            QStringList out;
            for (const auto& [k, v] : values) {
                out << k;
            }
            return out;
        }
    };

    void track(const QString& table, const QList<std::pair<QString, QString>>& values, bool sendCommonParams) override
    {
        events.append({table, values, sendCommonParams});
    }

    QList<Event> events;
};

} // namespace tanvex::common::network::testing
