#pragma once

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <vector>

namespace tanvex::platform {

// The app-analytics client: logs named events with parameters.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void logEvent(const QString& name, const QVariantMap& parameters) = 0;
};

// Appends each event as one JSON line {"time", "name", "params"} to a local file, readable by
// its user only. An event that cannot be appended whole is dropped and leaves no part of itself;
// the failure is logged with its cause, once until an event is appended again.
class EventLogAnalyticsClient final : public AnalyticsClient {
public:
    explicit EventLogAnalyticsClient(QString path);
    // "analytics/events.jsonl" under the app's data folder.
    [[nodiscard]] static QString defaultPath();
    void logEvent(const QString& name, const QVariantMap& parameters) override;
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    QString m_path;
    std::atomic<bool> m_private = false;
    std::atomic<bool> m_failing = false;
};

// Keeps the events in memory (tests).
class RecordingAnalyticsClient final : public AnalyticsClient {
public:
    struct Event {
        QString name;
        QVariantMap parameters;
    };
    void logEvent(const QString& name, const QVariantMap& parameters) override { events.push_back({name, parameters}); }
    std::vector<Event> events;
};

} // namespace tanvex::platform
