#include "platform/analytics/AnalyticsClient.h"

#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace tanvex::platform {

namespace {
Q_LOGGING_CATEGORY(lcAnalytics, "tanvex.analytics")
}

EventLogAnalyticsClient::EventLogAnalyticsClient(QString path) : m_path(std::move(path))
{
}

QString EventLogAnalyticsClient::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("analytics/events.jsonl"));
}

void EventLogAnalyticsClient::logEvent(const QString& name, const QVariantMap& parameters)
{
    // The log is its user's alone: a private file in a private folder, made so with the first
    // event, and made anew with that mode should it go meanwhile.
    if (!m_private) {
        if (auto made = common::utils::makePrivateFile(m_path); !made) {
            qCWarning(lcAnalytics).noquote() << "Cannot write the event log:" << made.error().message;
            return;
        }
        m_private = true;
    }
    QJsonObject line{{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("params"), QJsonObject::fromVariantMap(parameters)}};
    // Whole or not at all: an append that fails is cut off again, so the log keeps whole lines and
    // the next event does not run on from half of this one.
    const auto appended =
        common::utils::appendWholeLine(m_path, QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    if (!appended) {
        // Once for a run of failures (a full disk fails every event until there is room again).
        if (!m_failing.exchange(true)) {
            qCWarning(lcAnalytics).noquote()
                << QStringLiteral("Cannot write the event log %1: %2").arg(m_path, appended.error().message);
        }
        return;
    }
    m_failing = false;
}

} // namespace tanvex::platform
