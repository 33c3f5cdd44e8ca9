/*
 * Runs QVTunnel over SharedTunnelFramework, VPNManager and IPCConnection, with a scripted helper
 * at the far end of a local socket. A test starts the helper with its handshake, or leaves it out,
 * then connects and waits for log lines, statuses or notices to come back. Socket traffic needs
 * the event loop while retry delays follow the virtual clock, so each wait pumps events and the
 * clock is moved by hand in between.
 */
#include "shell/QVTunnel.h"
#include "shell/SharedTunnelFramework.h"
#include "shell/TanvexUtils.h"

#include "ShellLogCapture.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/MainBundle.h"
#include "platform/keychain/Keychain.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"
#include "platform/tunnel/tests/FakeHelper.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tanvex::shell;
using tanvex::common::coroutines::processEventsUntil;
using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::platform::tunnel::IPCConnection;
using tanvex::platform::tunnel::VPNManager;
using tanvex::platform::tunnel::testing::FakeHelper;
namespace ipc = tanvex::platform::tunnel::ipc;

namespace {

const QString kExtension = QStringLiteral("com.corvane.pyrelle.OpenVPN");

// The adapter over the tunnel library, talking to a scripted helper on a real socket.
class SharedTunnelFrameworkTest : public ::testing::Test {
protected:
    SharedTunnelFrameworkTest() { tanvex::common::utils::setMainBundle({QStringLiteral("com.corvane.pyrelle"), {}}); }

    // Call it before connect, so that the first client already meets the chosen handshake. A test
    // that does not call it has nothing listening at the path.
    void startHelper(FakeHelper::Handshake handshake)
    {
        helper = std::make_unique<FakeHelper>(path);
        helper->setHandshake(handshake);
        ASSERT_TRUE(helper->isListening());
    }

    std::shared_ptr<QVTunnel> makeTunnel()
    {
        auto framework = std::make_shared<SharedTunnelFramework>(manager, connection);
        auto utils = std::make_shared<TanvexUtils>(std::make_shared<tanvex::platform::InMemoryKeychain>(), nullptr);
        return QVTunnel::create(framework, utils, kExtension);
    }

    // Counts finished attempts, successful or not, as each leaves one line.
    [[nodiscard]] qsizetype registrations() const
    {
        return logs.linesStartingWith(QStringLiteral("registerWithProvider")).size();
    }

    ScopedVirtualClock clock;
    ShellLogCapture logs;
    QTemporaryDir dir;
    // The order of these members matters: the path is built from dir, and manager and connection
    // are built from the path.
    QString path = dir.filePath(QStringLiteral("helper.sock"));
    std::unique_ptr<FakeHelper> helper;
    VPNManager manager{path};
    IPCConnection connection{path, kExtension};
};

} // namespace

TEST_F(SharedTunnelFrameworkTest, ARefusingHelperGetsTwentyRegistrationsAQuarterSecondApart)
{
    startHelper(FakeHelper::Handshake::Refuse);
    auto tunnel = makeTunnel();
    tunnel->connect({});
    std::vector<qint64> times;
    for (int attempt = 1; attempt <= 20; ++attempt) {
        // The attempt's line must be in before the clock moves, since the retry is armed only
        // after the refusal has come back over the socket. A retry armed for longer than
        // kRegistrationRetryMs would not fire, and the next wait would run out.
        ASSERT_TRUE(processEventsUntil([&] { return registrations() >= attempt; }, 5000)) << "attempt " << attempt;
        times.push_back(clock->monotonicMs());
        if (attempt < 20) {
            clock->advanceBy(QVTunnel::kRegistrationRetryMs);
        }
    }
    // Four retry periods pass, and the wait below, whose condition is never true, pumps events for
    // its full limit. A twenty-first attempt would show up here.
    clock->advanceBy(1000);
    processEventsUntil([] { return false; }, 100);
    const QStringList lines = logs.linesStartingWith(QStringLiteral("registerWithProvider"));
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.back(), QStringLiteral("registerWithProvider success=false attempt=20"));
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_EQ(times[i] - times[i - 1], 250);
    }
}

TEST_F(SharedTunnelFrameworkTest, AMissingHelperIsReportedThroughTheConnectErrorCallback)
{
    auto tunnel = makeTunnel();
    // The outer optional tells whether the callback ran, the inner one whether it brought a text.
    // With a single optional, a call without text would look like no call.
    std::optional<std::optional<QString>> error;
    tunnel->connect([&](const std::optional<QString>& text) { error = text; });
    ASSERT_TRUE(processEventsUntil([&] { return error.has_value(); }, 5000));
    ASSERT_TRUE(error->has_value());
    EXPECT_FALSE((*error)->isEmpty());
    // The missing helper shows twice: as the connect error above and as a failed registration in
    // the log.
    ASSERT_TRUE(processEventsUntil([&] { return registrations() >= 1; }, 5000));
    EXPECT_EQ(logs.linesStartingWith(QStringLiteral("registerWithProvider")).front(),
              QStringLiteral("registerWithProvider success=false attempt=1"));
}

TEST_F(SharedTunnelFrameworkTest, AnAcceptingHelperRegistersOnceAndItsLinesAndStatusesArrive)
{
    startHelper(FakeHelper::Handshake::Accept);
    auto tunnel = makeTunnel();
    QStringList lines;
    std::vector<std::int64_t> statuses;
    tunnel->addLogger([&](const QString& line) { lines.push_back(line); });
    tunnel->setStatusCallback([&](std::int64_t s) { statuses.push_back(s); });
    tunnel->connect({});
    // Registration and connection are answered separately, so both are waited for, in whichever
    // order they come.
    ASSERT_TRUE(
        processEventsUntil([&] { return registrations() >= 1 && !statuses.empty() && statuses.back() == 3; }, 5000));
    EXPECT_EQ(logs.linesStartingWith(QStringLiteral("registerWithProvider")),
              QStringList{"registerWithProvider success=true attempt=1"});
    // The handshake's status (disconnected), then the connection's.
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(tunnel->currentState(), 3);

    // The text crosses the socket as one event and is split into lines only on this side.
    helper->push(ipc::LogEvent{QStringLiteral("a\n\nb\r\nc")});
    ASSERT_TRUE(processEventsUntil([&] { return lines.size() >= 3; }, 5000));
    EXPECT_EQ(lines, (QStringList{"a", "b", "c"}));
}

// What the helper could not set for the tunnel that is up, and a tunnel that ends with the helper's
// connection, reach the adapter's notice callback (and the shell's log) in the order they happen.
TEST_F(SharedTunnelFrameworkTest, TheHelpersNoticesAndItsEndWithTheTunnelUpReachTheNoticeCallback)
{
    using tanvex::platform::tunnel::TunnelNotice;
    startHelper(FakeHelper::Handshake::Accept);
    auto tunnel = makeTunnel();
    std::vector<TunnelNotice> notices;
    tunnel->setNoticeCallback([&](TunnelNotice n) { notices.push_back(n); });
    tunnel->connect({});
    // The tunnel has to be up first: HelperStopped, expected at the end, stands for a helper lost
    // while connected.
    ASSERT_TRUE(processEventsUntil([&] { return tunnel->currentState() == 3; }, 5000));
    helper->push(ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeNameServersNotSet)});
    helper->push(ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeIpv6NotBlocked)});
    // Both notices must have arrived before the helper drops its clients, or the closing
    // connection could cut them off and the order would not be certain.
    ASSERT_TRUE(processEventsUntil([&] { return notices.size() == 2; }, 5000));
    helper->dropClients();
    ASSERT_TRUE(processEventsUntil([&] { return notices.size() == 3; }, 5000));
    EXPECT_EQ(notices, (std::vector{TunnelNotice::NameServersNotSet, TunnelNotice::Ipv6NotBlocked,
                                    TunnelNotice::HelperStopped}));
    EXPECT_EQ(logs.linesStartingWith(QStringLiteral("notice: ")),
              (QStringList{"notice: NameServersNotSet", "notice: Ipv6NotBlocked", "notice: HelperStopped"}));
}
