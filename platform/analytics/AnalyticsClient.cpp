#include "platform/analytics/AnalyticsClient.h"

#include "common/core/utils/files/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcAnalytics) << "Cannot write the event log" << m_path << file.errorString();
        return;
    }
    QJsonObject line{{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("params"), QJsonObject::fromVariantMap(parameters)}};
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace tanvex::platform
