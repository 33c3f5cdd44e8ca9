#include "platform/analytics/AnalyticsClient.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcAnalytics) << "Cannot write the event log" << m_path << file.errorString();
        return;
    }
    QJsonObject line{{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("params"), QJsonObject::fromVariantMap(parameters)}};
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace tanvex::platform
