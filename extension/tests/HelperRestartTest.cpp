// The helper as its own program, stopped and started again under a program that is connected to
// it. The program's waits run on the virtual clock; needs no root.

#include "common/core/coroutines/Clock.h"
#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace tanvex::extension {
namespace {

namespace tunnel = platform::tunnel;
using tanvex::testing::waitUntil;

// The helper restarts: within the first wait the program is connected to the new one and shows
// its state. (A stored profile makes that "disconnected"; without the helper it is "invalid".)
TEST(HelperRestart, TheProgramIsConnectedAgainAndShowsTheRestartedHelpersState)
{
    common::coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    const QString socketPath = dir.filePath(QStringLiteral("run/tunnel.sock"));
    const QStringList arguments{QStringLiteral("--allow-user"), QString::number(::geteuid()),
                                QStringLiteral("--socket"),     socketPath,
                                QStringLiteral("--state-dir"),  dir.filePath(QStringLiteral("helper-state")),
                                QStringLiteral("--run-dir"),    dir.filePath(QStringLiteral("helper-run")),
                                QStringLiteral("--vici"),       dir.filePath(QStringLiteral("no-charon.vici"))};
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto startHelper = [&] {
        helper.start(QStringLiteral(TANVEX_HELPER_PATH), arguments);
        ASSERT_TRUE(helper.waitForStarted(tanvex::testing::kRealTimeLimitMs));
        QString why;
        ASSERT_TRUE(tanvex::testing::waitForHelper(helper, socketPath, why)) << why.toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(startHelper());

    tunnel::HelperClient::setHelperUid(::geteuid()); // the helper runs as the test's user, root or not
    tunnel::VPNManager manager(socketPath);
    manager.connectToHelper();
    std::optional<bool> stored;
    manager.configureVPN(QByteArray("client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n<ca>\n-----BEGIN "
                                    "CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n-----END CERTIFICATE-----\n</ca>\n"),
                         QStringLiteral("device"), QString(), [&](bool ok) { stored = ok; });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    ASSERT_TRUE(*stored);
    ASSERT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::disconnected; }));

    helper.terminate();
    ASSERT_TRUE(waitUntil([&] { return helper.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::invalid; }));
    ASSERT_NO_FATAL_FAILURE(startHelper());

    clock->advanceBy(tunnel::HelperClient::kFirstRetryMs);
    EXPECT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::disconnected; }));
    helper.terminate();
    EXPECT_TRUE(waitUntil([&] { return helper.state() == QProcess::NotRunning; }));
}

} // namespace
} // namespace tanvex::extension
