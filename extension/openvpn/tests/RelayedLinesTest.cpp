// openvpn's lines on their way to the application, on the virtual clock: a line said again and
// again (one for each packet a server that is down refuses) reaches the application a few times an
// interval, with a count of the others; lines that differ, and a line now and then, pass as they
// come.

#include "extension/openvpn/RelayedLines.h"

#include "common/core/coroutines/Clock.h"

#include <gtest/gtest.h>

namespace tanvex::extension {
namespace {

const QString kRefused = QStringLiteral("read UDPv4 [ECONNREFUSED]: Connection refused (fd=3,code=111)");

class RelayedLinesTest : public ::testing::Test {
protected:
    common::coroutines::ScopedVirtualClock clock;
    QStringList relayed;
    RelayedLines lines{[this](const QString& l) { relayed << l; }};
};

TEST_F(RelayedLinesTest, ALineSaidAgainAndAgainPassesAFewTimesAnIntervalWithACountOfTheRest)
{
    for (int second = 0; second < 30; ++second) { // 35 in 30 s, as a server that is down makes them
        lines.line(kRefused);
        if (second % 6 == 0) {
            lines.line(kRefused);
        }
        clock->advanceBy(1000);
    }
    const QString more = QStringLiteral("(the line \"%1\" came %2 more times)");
    EXPECT_EQ(relayed,
              (QStringList{kRefused, kRefused, kRefused, more.arg(kRefused).arg(9), kRefused, kRefused, kRefused,
                           more.arg(kRefused).arg(9), kRefused, kRefused, kRefused, more.arg(kRefused).arg(8)}));
}

TEST_F(RelayedLinesTest, LinesThatDifferAndALineNowAndThenPassAsTheyCome)
{
    const QString handshake = QStringLiteral("Control Channel: TLSv1.3, cipher TLSv1.3 TLS_AES_256_GCM_SHA384");
    // A renegotiation every 10 s, more times than a line passes in an interval: each interval
    // that passes without the line ends its watch.
    for (int round = 0; round < 12; ++round) {
        lines.line(handshake);
        lines.line(QStringLiteral("Initialization Sequence Completed %1").arg(round));
        clock->advanceBy(10'000);
    }
    EXPECT_EQ(relayed.size(), 24);
    EXPECT_EQ(relayed.count(handshake), 12);
}

// After an interval in which a line that came again and again is not said, it is a new line: it
// passes at once, a few times, and the rest of it are counted at the end of the interval it starts.
TEST_F(RelayedLinesTest, AQuietIntervalEndsTheWatchAndTheNextFloodIsCountedAfresh)
{
    const QString more = QStringLiteral("(the line \"%1\" came %2 more times)");
    for (int i = 0; i < 10; ++i) {
        lines.line(kRefused);
    }
    clock->advanceBy(30'000); // the count, then a quiet interval
    ASSERT_EQ(relayed, (QStringList{kRefused, kRefused, kRefused, more.arg(kRefused).arg(7)}));
    relayed.clear();
    clock->advanceBy(5'000);
    for (int i = 0; i < 6; ++i) {
        lines.line(kRefused);
    }
    EXPECT_EQ(relayed, (QStringList{kRefused, kRefused, kRefused}));
    clock->advanceBy(9'999);
    EXPECT_EQ(relayed.size(), 3) << "the count comes at the end of the interval the first line started";
    clock->advanceBy(1);
    EXPECT_EQ(relayed, (QStringList{kRefused, kRefused, kRefused, more.arg(kRefused).arg(3)}));
}

// At most kMostWatched lines are watched: a line that comes while as many others are watched
// passes as often as it comes (within the budget of all lines), and is not counted.
TEST_F(RelayedLinesTest, ALineBeyondTheWatchedOnesIsNotCounted)
{
    for (std::size_t i = 0; i < RelayedLines::kMostWatched; ++i) {
        lines.line(QStringLiteral("line %1").arg(i));
    }
    const QString unwatched = QStringLiteral("one line too many");
    for (int i = 0; i < 5; ++i) {
        lines.line(QStringLiteral("line 0"));
        lines.line(unwatched);
    }
    EXPECT_EQ(relayed.count(unwatched), 5);
    EXPECT_EQ(relayed.count(QStringLiteral("line 0")), 3);
    clock->advanceBy(10'000);
    EXPECT_EQ(relayed.back(), QStringLiteral("(the line \"line 0\" came 3 more times)"));
    EXPECT_EQ(relayed.filter(QStringLiteral("more times")).size(), 1);
}

// Lines that all differ (an address or a count in each) never pass more than kPassedInAll an
// interval, however many are watched; the rest are counted at the interval's end, and after a quiet
// interval the next line passes at once.
TEST_F(RelayedLinesTest, LinesThatAllDifferPassAtMostABudgetAnInterval)
{
    struct Case {
        const char* name;
        std::size_t watchedFirst; // lines said once before the flood
    };
    for (const Case c : {Case{"NothingWatchedBefore", 0}, Case{"AllWatchedBefore", RelayedLines::kMostWatched}}) {
        SCOPED_TRACE(c.name);
        relayed.clear();
        for (std::size_t i = 0; i < c.watchedFirst; ++i) {
            lines.line(QStringLiteral("watched %1").arg(i));
        }
        const auto passedBefore = qsizetype(c.watchedFirst);
        constexpr int kFloodSeconds = 25;
        for (int second = 0, sent = 0; second < kFloodSeconds; ++second) {
            for (int i = 0; i < 100; ++i, ++sent) {
                lines.line(QStringLiteral("read UDPv4 from [AF_INET]10.0.%1.%2:1194").arg(sent / 250).arg(sent % 250));
            }
            clock->advanceBy(1000);
        }
        // 25 s: two intervals whole and half of a third.
        const QString heldBack = QStringLiteral("(%1 more lines came, too many at once to pass on)");
        const qint64 firstHeld = 10 * 100 - RelayedLines::kPassedInAll + qint64(passedBefore);
        const QStringList counts = relayed.filter(QStringLiteral("too many at once"));
        EXPECT_EQ(counts, (QStringList{heldBack.arg(firstHeld), heldBack.arg(1000 - RelayedLines::kPassedInAll)}));
        EXPECT_EQ(relayed.size(), 3 * RelayedLines::kPassedInAll + counts.size());
        clock->advanceBy(20'000); // the third interval's count, then a quiet one
        EXPECT_EQ(relayed.back(), heldBack.arg(500 - RelayedLines::kPassedInAll));
        relayed.clear();
        lines.line(QStringLiteral("Initialization Sequence Completed"));
        EXPECT_EQ(relayed, QStringList{QStringLiteral("Initialization Sequence Completed")});
        // It started an interval of its own, with the whole budget.
        for (qint64 i = 0; i < RelayedLines::kPassedInAll; ++i) {
            lines.line(QStringLiteral("read UDPv4 from [AF_INET]10.1.0.%1:1194").arg(i));
        }
        EXPECT_EQ(relayed.size(), RelayedLines::kPassedInAll);
        clock->advanceBy(10'000);
        EXPECT_EQ(relayed.back(), heldBack.arg(1));
        lines.flush();
        clock->advanceBy(60'000);
    }
}

TEST_F(RelayedLinesTest, TheCountOfAnIntervalThatRunsIsSaidWhenTheTunnelEnds)
{
    for (int i = 0; i < 10; ++i) {
        lines.line(kRefused);
    }
    lines.flush();
    EXPECT_EQ(relayed.size(), 4);
    EXPECT_EQ(relayed.back(), QStringLiteral("(the line \"%1\" came 7 more times)").arg(kRefused));
    clock->advanceBy(60'000);
    EXPECT_EQ(relayed.size(), 4) << "nothing after the end";
}

TEST_F(RelayedLinesTest, TheCountOfLinesHeldBackIsSaidWhenTheTunnelEnds)
{
    for (qint64 i = 0; i < RelayedLines::kPassedInAll + 7; ++i) {
        lines.line(QStringLiteral("line %1").arg(i));
    }
    lines.flush();
    EXPECT_EQ(relayed.size(), RelayedLines::kPassedInAll + 1);
    EXPECT_EQ(relayed.back(), QStringLiteral("(7 more lines came, too many at once to pass on)"));
    clock->advanceBy(60'000);
    EXPECT_EQ(relayed.size(), RelayedLines::kPassedInAll + 1) << "nothing after the end";
}

} // namespace
} // namespace tanvex::extension
