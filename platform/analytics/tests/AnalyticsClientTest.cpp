/*
 * Checks the event log by what it leaves on disk and in the program's messages. One test logs into
 * a folder that does not exist yet and parses the lines back. The fault suite runs once for each
 * write fault: it logs two events normally, makes two large ones fail, and then logs another after
 * the fault has ended. The file's bytes are compared before and after the failures, so a leftover
 * part of an event would show.
 */
#include "platform/analytics/AnalyticsClient.h"

#include "common/core/utils/files/tests/WriteFaults.h"
#include "tests/support/LoggedMessages.h"

#include <gtest/gtest.h>

#include <QDir>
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
    // The last event ends in a newline too, so without trimmed() the split would give a third,
    // empty element and the count below would not be 2.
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

namespace {

using tanvex::common::utils::testing::FaultyFolder;
using tanvex::common::utils::testing::WriteFault;

QByteArray contentOf(const QString& path)
{
    // The marker keeps a file that cannot be opened apart from an empty one when contents are
    // compared.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class EventLogFaultTest : public ::testing::TestWithParam<WriteFault> {};

} // namespace

// The probe of the fault: on a full disk an event was cut in the middle, and the next one ran on
// from it into a line of 588 bytes that did not parse.
TEST_P(EventLogFaultTest, AnEventThatCannotBeAppendedWholeLeavesWholeLinesOnlyAndIsLoggedOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("analytics"));
    FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    EventLogAnalyticsClient client(folder + QStringLiteral("/events.jsonl"));
    // Logged before the fault begins, so that the folder and the file are already made. The large
    // events then fail in the append itself and not in the making of the file.
    client.logEvent(QStringLiteral("start"), {});
    client.logEvent(QStringLiteral("connect"), {{QStringLiteral("server"), QStringLiteral("de1")}});
    const QByteArray before = contentOf(client.path());

    const tanvex::tests::LoggedMessages logged;
    const QVariantMap large{{QStringLiteral("log"), QString(6000, u'x')}};
    // About half of the event fits (under the limit; in the file's last block on the full disk).
    faulty.begin(rlim_t(before.size() + 3000));
    client.logEvent(QStringLiteral("large"), large);
    EXPECT_EQ(contentOf(client.path()), before) << "the log keeps whole lines only";
    // The second failure in a row finds the client already marked as failing, so it adds no
    // warning; the counts of 1 below cover both calls.
    client.logEvent(QStringLiteral("large"), large);
    faulty.end();
    EXPECT_EQ(contentOf(client.path()), before);
    const QString cause = GetParam() == WriteFault::FileSizeLimit ? QStringLiteral("File too large")
                                                                  : QStringLiteral("No space left on device");
    EXPECT_EQ(logged.containing(QStringLiteral("Cannot write the event log")).size(), 1)
        << logged.all().join(u'\n').toStdString();
    EXPECT_EQ(logged.containing(cause).size(), 1);

    client.logEvent(QStringLiteral("disconnect"), {});
    // Not trimmed here: three lines that each end in a newline split into four parts. The empty
    // fourth shows that the file ends with a whole line.
    const QList<QByteArray> lines = contentOf(client.path()).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.back().isEmpty());
    for (const QByteArray& line : lines.mid(0, 3)) {
        EXPECT_TRUE(QJsonDocument::fromJson(line).isObject()) << line.toStdString();
    }
    // The third line is the event logged after the fault, so both large events were dropped and
    // logging went on from a line start.
    EXPECT_EQ(QJsonDocument::fromJson(lines[2]).object().value(QStringLiteral("name")).toString(),
              QStringLiteral("disconnect"));
}

INSTANTIATE_TEST_SUITE_P(Faults, EventLogFaultTest, ::testing::ValuesIn(tanvex::common::utils::testing::kWriteFaults),
                         [](const auto& info) { return tanvex::common::utils::testing::nameOf(info.param); });
