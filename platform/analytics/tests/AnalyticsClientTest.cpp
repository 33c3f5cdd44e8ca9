#include "platform/analytics/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using tanvex::platform::EventLogAnalyticsClient;

TEST(EventLogAnalyticsClient, AppendsOneJsonLinePerEventAndCreatesTheFolder)
{
    QTemporaryDir dir;
    EventLogAnalyticsClient client(dir.filePath(QStringLiteral("a/b/events.jsonl")));
    client.logEvent(QStringLiteral("connect"),
                    {{QStringLiteral("server"), QStringLiteral("de1")}, {QStringLiteral("n"), 3}});
    client.logEvent(QStringLiteral("empty"), {});

    QFile file(client.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("connect"));
    EXPECT_EQ(first.value(QStringLiteral("params")).toObject().value(QStringLiteral("server")).toString(),
              QStringLiteral("de1"));
    EXPECT_EQ(first.value(QStringLiteral("params")).toObject().value(QStringLiteral("n")).toInt(), 3);
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_TRUE(second.value(QStringLiteral("params")).toObject().isEmpty());
}
