#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "common/core/coroutines/TestDriver.h"

// The real program in a throw-away profile: it starts, runs its launch sequence through to the
// activation request of the packet-tunnel helper, and keeps running with its window open.
TEST(Program, StartsWithItsWindowAndReportsTheHelperActivation)
{
    QTemporaryDir profile;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), profile.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), profile.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QObject::connect(&program, &QProcess::readyRead, [&] { output += program.readAll(); });
    program.start(qEnvironmentVariable("TANVEX_BINARY_DIR") + QStringLiteral("/shell/Tanvex"));
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool reported = tanvex::common::coroutines::processEventsUntil(
        [&] { return output.contains("SystemExtensionInstaller: ") || program.state() == QProcess::NotRunning; },
        30000);
    EXPECT_TRUE(reported);
    EXPECT_EQ(program.state(), QProcess::Running) << output.toStdString();
    EXPECT_TRUE(output.contains("VPNONETVarnok: SystemExtensionInstaller: Error: Installation failed: "))
        << output.toStdString();
    EXPECT_FALSE(output.contains("ERROR: AddressSanitizer")) << output.toStdString();
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}
