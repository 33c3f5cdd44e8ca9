/*
 * Checks the line filter with a table of cases and the logger through its public calls, under a
 * clock the tests move by hand. The logger tests add lines, let the posted drains run with
 * settle(), then compare the stored text or the recorded analytics events. Expected strings spell
 * out stamps, separators and part numbers, so a change of the log format shows up here.
 */
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/features/vpn/testing/VpnTestBed.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;
using L = VPNLogLevel;

struct FilterCase {
    const char* name;
    const char* line;
    VPNLogLevel level;
    bool kept;
};

// GoogleTest finds this overload by name and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class VPNLogFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(VPNLogFilterTest, KeepsWhatMatters)
{
    EXPECT_EQ(VPNLogFilter::accepts(QString::fromUtf8(GetParam().line), GetParam().level), GetParam().kept);
}

// Markers match in any letter case: "a tls error here" holds "TLS Error" and passes even as
// Verbose. The same keepalive noise is rejected as Info but kept as Warning.
INSTANTIATE_TEST_SUITE_P(Cases, VPNLogFilterTest,
                         ::testing::Values(FilterCase{"VerboseKeepMarker", "a tls error here", L::Verbose, true},
                                           FilterCase{"DebugPlain", "plain", L::Debug, false},
                                           FilterCase{"InfoNoise", "sent KEEPALIVE", L::Info, false},
                                           FilterCase{"WarningNoise", "sent keepalive", L::Warning, true},
                                           FilterCase{"InfoPlain", "plain", L::Info, true},
                                           FilterCase{"ErrorPlain", "plain", L::Error, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class VPNLoggerTest : public testing::VpnVirtualTimeTest {
protected:
    // A derived destructor's body runs before its members are destroyed, so the scope is cancelled
    // while the logger still exists.
    ~VPNLoggerTest() override { scope->cancel(); }
    // Reads the setting directly and, unlike the logger's own reader, doesn't skip blank pieces,
    // so a stored blank session would be noticed.
    QStringList storedSessions()
    {
        const auto text = await(store->get(VPNLoggerKeys::LastLogs()));
        return text ? text->split(QStringLiteral("|||<<<session>>>|||")) : QStringList();
    }
    // Element 0 is the parcel's header and the text pieces follow it, so sizes below are one more
    // than the number of pieces.
    QList<tracking::TrackingValues> parts(const QString& action) const
    {
        QList<tracking::TrackingValues> out;
        for (const auto& e : analytics->actions(action)) {
            out.append(e.trackingValues);
        }
        return out;
    }

    VPNLogger logger{store, userActions, analytics, *scope};
};

TEST_F(VPNLoggerTest, EqualLinesFoldAndLinesAreStamped)
{
    logger.startSession();
    // 12345 ms after the start truncates to "+12.3".
    clock->advanceBy(12345);
    for (int i = 0; i < 3; ++i) {
        logger.addLog(QStringLiteral("same"), L::Info);
    }
    logger.addLog(QStringLiteral("other"), L::Warning);
    // The text equals the first three lines, but "other" lies between, so it starts a new line
    // instead of raising the count.
    logger.addLog(QStringLiteral("same"), L::Info);
    settle();
    await(logger.endSession());
    EXPECT_EQ(storedSessions(), QStringList{QStringLiteral("+12.3 I same \u00D73|||+12.3 W other|||+12.3 I same")});
}

TEST_F(VPNLoggerTest, ALineMadeBeforeTheSessionStartsAtZero)
{
    clock->advanceBy(1000);
    logger.addLog(QStringLiteral("early"), L::Info);
    clock->advanceBy(1000);
    // No settle() comes before this, so the line from 1000 ms is still queued when the session
    // starts at 2000 ms. It is collected, and its offset of -1000 becomes 0.
    logger.startSession();
    settle();
    await(logger.endSession());
    EXPECT_EQ(storedSessions(), QStringList{QStringLiteral("+0.0 I early")});
}

TEST_F(VPNLoggerTest, HeadAndTailKeepTheirBudgetsWithADropMarker)
{
    logger.startSession();
    const QString body(97, u'x'); // 97 + "+0.0 I " (7) = 104 characters, charged 107
    // The number keeps neighbouring lines from folding, and 400 lines stay under the queue's
    // capacity of 512, so none is lost before the drain.
    for (int i = 0; i < 400; ++i) {
        logger.addLog(body + QString::number(i).rightJustified(3, u'0'), L::Info);
    }
    settle();
    logger.addLog(QStringLiteral("last"), L::Info);
    settle();
    await(logger.saveLogs());
    const QString text = storedSessions().value(0);
    // Head and tail together exceed 20000 characters, so the stored text is just the end of the
    // session, where "last" stands.
    EXPECT_LE(text.size(), 20000);
    EXPECT_TRUE(text.endsWith(QStringLiteral("+0.0 I last")));
    logger.startSession();
    for (int i = 0; i < 400; ++i) {
        // The number now comes first, so the end of the excerpt can be matched as "399" plus the
        // whole body.
        logger.addLog(QString::number(i).rightJustified(3, u'0') + body, L::Info);
    }
    settle();
    logger.reportConnectFailure(QStringLiteral("m"));
    settle();
    // The report's excerpt comes from the tail and never holds the marker.
    const auto sent = parts(QStringLiteral("ConnectFail"));
    // The excerpt is at most 2000 characters, which fits one piece after the header.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[1].value(u"log").contains(QStringLiteral("lines dropped")));
    EXPECT_TRUE(sent[1].value(u"log").endsWith(QStringLiteral("399") + body));
}

TEST_F(VPNLoggerTest, TheDropMarkerSitsBetweenHeadAndTail)
{
    logger.startSession();
    const QString body(200, u'y');
    for (int i = 0; i < 200; ++i) {
        logger.addLog(QString::number(i) + body, L::Info);
    }
    settle();
    EXPECT_EQ(await(logger.sendLogs()), VPNLogger::SendResult::Sent);
    QString text;
    // Skips the header; the pieces were cut without overlap, so appending them restores the
    // uploaded text.
    for (const auto& part : parts(QStringLiteral("LogPart")).mid(1)) {
        text += part.value(u"log");
    }
    // 200 lines charged 213 characters and more: the head takes 29, the tail keeps 122, 49 drop.
    EXPECT_TRUE(text.startsWith(QStringLiteral("+0.0 I 0yyy")));
    EXPECT_TRUE(text.contains(QStringLiteral("28") + QString(200, u'y') +
                              QStringLiteral("|||\u2026 49 lines dropped \u2026|||+0.0 I 78y")));
}

TEST_F(VPNLoggerTest, AFourthSessionPushesOutTheOldestAndBlankSessionsAreNotStored)
{
    for (int i = 1; i <= 4; ++i) {
        logger.startSession();
        logger.addLog(QStringLiteral("session %1").arg(i), L::Info);
        settle();
        await(logger.endSession());
    }
    // The session has already ended, so this call stores nothing; the next pair ends an active
    // session without lines, which is blank and isn't stored either.
    await(logger.endSession());
    logger.startSession();
    await(logger.endSession());
    EXPECT_EQ(storedSessions(), (QStringList{QStringLiteral("+0.0 I session 2"), QStringLiteral("+0.0 I session 3"),
                                             QStringLiteral("+0.0 I session 4")}));
}

TEST_F(VPNLoggerTest, NothingToSendIsAnEmptyLogParcel)
{
    EXPECT_EQ(await(logger.sendLogs()), VPNLogger::SendResult::Sent);
    const auto sent = parts(QStringLiteral("EmptyLog"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].value(u"log").startsWith(QStringLiteral("#parcel=")));
    // The total counts the header and the single "empty" part.
    EXPECT_TRUE(sent[0].value(u"log").endsWith(QStringLiteral(" total=2 reason=manual sessions=1")));
    EXPECT_EQ(sent[1].value(u"log"), QStringLiteral("empty"));
    EXPECT_EQ(sent[0].value(u"parcelUUID"), sent[1].value(u"parcelUUID"));
    // 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(sent[0].value(u"parcelUUID").size(), 36);
    EXPECT_EQ(analytics->drains, QList<std::chrono::milliseconds>{std::chrono::milliseconds(60000)});
}

TEST_F(VPNLoggerTest, AnUploadOfFiveThousandCharactersSendsFourParts)
{
    // The current session is empty and adds no separator, so exactly 5000 characters are cut into
    // 2000, 2000 and 1000.
    await(store->set(VPNLoggerKeys::LastLogs(), QString(5000, u'z')));
    EXPECT_EQ(await(logger.sendLogs()), VPNLogger::SendResult::Sent);
    const auto sent = parts(QStringLiteral("LogPart"));
    ASSERT_EQ(sent.size(), 4);
    EXPECT_TRUE(sent[0].value(u"log").contains(QStringLiteral(" total=4 reason=manual sessions=2")));
    EXPECT_EQ(sent[1].value(u"log").size(), 2000);
    EXPECT_EQ(sent[2].value(u"log").size(), 2000);
    EXPECT_EQ(sent[3].value(u"log").size(), 1000);
    EXPECT_EQ(sent[3].value(u"index"), QStringLiteral("3"));
}

TEST_F(VPNLoggerTest, APartIsTriedTwiceTwoSecondsApart)
{
    int calls = 0;
    analytics->answer = [&calls](const tracking::TrackingEvent&) -> Result<void> {
        // Fails just the first call, which is the header's first attempt.
        return ++calls == 1 ? Result<void>(common::failure(ErrorKind::Network, QStringLiteral("down")))
                            : Result<void>{};
    };
    const qint64 start = clock->monotonicMs();
    EXPECT_EQ(await(logger.sendLogs()), VPNLogger::SendResult::Sent);
    EXPECT_EQ(clock->monotonicMs() - start, 2000);
    // The header fails, its repeat succeeds, and the "empty" part passes at once; the one pause
    // accounts for the 2000 ms.
    EXPECT_EQ(analytics->retries(), (QList<bool>{false, true, false}));

    // Forgets the first upload's calls so that the count below covers the second alone.
    analytics->calls.clear();
    analytics->answer = [](const tracking::TrackingEvent&) -> Result<void> {
        return common::failure(ErrorKind::Network, QStringLiteral("down"));
    };
    EXPECT_EQ(await(logger.sendLogs()), VPNLogger::SendResult::Failed);
    EXPECT_EQ(analytics->calls.size(), 2); // the header twice, nothing after it
}

TEST_F(VPNLoggerTest, AFailedConnectWithoutOutputSaysSo)
{
    logger.startSession();
    // Tail and head are both empty here, so the excerpt reaches its last fallback.
    logger.reportConnectFailure(QStringLiteral("servers=0"));
    settle();
    const auto sent = parts(QStringLiteral("ConnectFail"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].value(u"log").endsWith(QStringLiteral(" total=2 reason=connect_fail servers=0")));
    EXPECT_EQ(sent[1].value(u"log"), QStringLiteral("no tunnel output"));
}

TEST_F(VPNLoggerTest, SecretsAreMaskedBeforeTheyAreKept)
{
    // The empty entry must be ignored; if it were used, the stored line would be full of extra
    // "***".
    logger.setSecrets({QStringLiteral("hunter2"), QString()});
    logger.startSession();
    logger.addLog(QStringLiteral("[xpl] password hunter2 sent"), L::Info);
    settle();
    await(logger.endSession());
    EXPECT_EQ(storedSessions(), QStringList{QStringLiteral("+0.0 I [xpl] password *** sent")});
}

} // namespace
} // namespace tanvex::common::vpn
