// openvpn's lines on their way to the application, on the virtual clock: a line said again and
// again (one for each packet a server that is down refuses) reaches the application a few times an
// interval, with a count of the others; lines that differ, and a line now and then, pass as they
// come.

#include "extension/RelayedLines.h"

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
    for (int round = 0; round < 4; ++round) { // a renegotiation every 10 s
        lines.line(handshake);
        lines.line(QStringLiteral("Initialization Sequence Completed %1").arg(round));
        clock->advanceBy(10'000);
    }
    EXPECT_EQ(relayed.size(), 8);
    EXPECT_EQ(relayed.count(handshake), 4);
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

} // namespace
} // namespace tanvex::extension
