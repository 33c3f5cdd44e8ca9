#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/core/coroutines/TestDriver.h"
#include "tests/support/RefusedPort.h"

#include <sys/resource.h>

namespace {

// One generous bound for what the program prints: a loaded machine starts it slowly.
constexpr int kOutputLimitMs = 120000;

// The real program in a throw-away profile, its output collected; ended when the test ends. It
// has a tunnel helper's socket of its own where nothing listens, and no service to reach.
class ProgramTest : public ::testing::Test {
protected:
    // `fileSizeLimit`: the most bytes the program may write into one file.
    void start(const QProcessEnvironment& extra = {}, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_profile.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_profile.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        // Its own helper socket, where nothing listens: never a helper that runs on this machine.
        env.insert(QStringLiteral("TANVEX_HELPER_SOCKET"), m_profile.filePath(QStringLiteral("tunnel.sock")));
        env.insert(extra);
        ASSERT_NO_FATAL_FAILURE(writeNoService(env));
        m_settingsAtStart = settingsText();
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_program, &QProcess::readyRead, [this] { m_output += m_program.readAll(); });
        if (fileSizeLimit != RLIM_INFINITY) {
            m_program.setChildProcessModifier([fileSizeLimit] {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        m_sinceStart.start();
        m_program.start(qEnvironmentVariable("TANVEX_BINARY_DIR") + QStringLiteral("/shell/Tanvex"));
        ASSERT_TRUE(m_program.waitForStarted(10000));
    }

    // The profile's settings as the run profile writes them for a local service, for a service
    // that is not there: each of its addresses is a port where nothing listens. The program then
    // reaches no host of the real service, and reads no bundle installed on this machine.
    void writeNoService(const QProcessEnvironment& env)
    {
        ASSERT_NE(m_noService.port(), 0);
        const QString host = QStringLiteral("127.0.0.1:%1").arg(m_noService.port());
        const QString at = QStringLiteral("https://") + host;
        const QJsonObject service{
            {QStringLiteral("api_domains"), QJsonArray{at}},
            {QStringLiteral("mtls_domains"), QJsonArray{at}},
            {QStringLiteral("tracking_domains"), QJsonArray{at}},
            {QStringLiteral("server_list_key"), QStringLiteral("key")},
            {QStringLiteral("appcast_url"), at + QStringLiteral("/macos/appcast.xml")},
            {QStringLiteral("config_authorization_key"), QStringLiteral("auth")},
            {QStringLiteral("ip_lookup_host"), host},
            {QStringLiteral("help_url"), at},
            {QStringLiteral("appcast_public_key"), QStringLiteral("none")},
            {QStringLiteral("client_identity"), m_profile.filePath(QStringLiteral("bundle/client-app.pfx"))},
            {QStringLiteral("client_identity_passphrase"), QStringLiteral("none")},
        };
        QFile file(m_profile.filePath(QStringLiteral("service.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(service).toJson());
        file.close();
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.setProcessChannelMode(QProcess::MergedChannels);
        writer.start(qEnvironmentVariable("TANVEX_BINARY_DIR") +
                         QStringLiteral("/tools/run_profile/tanvex_run_profile"),
                     {file.fileName()});
        ASSERT_TRUE(writer.waitForFinished(60000));
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAll().toStdString();
    }

    // The program's settings file as it is now.
    QByteArray settingsText() const
    {
        QFile file(m_profile.filePath(QStringLiteral("config/Tanvex/Tanvex.conf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Waits (real time, generous) until the output holds `text` or the program has ended.
    bool waitForOutput(const QByteArray& text)
    {
        return tanvex::common::coroutines::processEventsUntil(
                   [&] { return m_output.contains(text) || m_program.state() == QProcess::NotRunning; },
                   kOutputLimitMs) &&
               m_output.contains(text);
    }

    void TearDown() override
    {
        EXPECT_FALSE(m_output.contains("ERROR: AddressSanitizer")) << m_output.toStdString();
        if (m_program.state() == QProcess::NotRunning) {
            return;
        }
        m_program.terminate();
        if (!m_program.waitForFinished(10000)) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }

    QTemporaryDir m_profile;
    tanvex::tests::RefusedPort m_noService;
    QProcess m_program;
    QByteArray m_output;
    QByteArray m_settingsAtStart; // as the run profile wrote them
    QElapsedTimer m_sinceStart;
};

// It starts, runs its launch sequence through to the activation request of the packet-tunnel
// helper, and keeps running with its window open; without the switch it reports no frame.
TEST_F(ProgramTest, StartsWithItsWindowAndReportsTheHelperActivation)
{
    start();
    EXPECT_TRUE(waitForOutput("VPNONETVarnok: SystemExtensionInstaller: Error: Installation failed: "))
        << m_output.toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running) << m_output.toStdString();
    EXPECT_FALSE(m_output.contains("first-frame")) << m_output.toStdString();
}

// With the switch the first drawn frame is reported once, in milliseconds since the process
// started: a count that fits within what the test itself saw pass (plus the kernel's 10 ms steps).
TEST_F(ProgramTest, ReportsItsFirstFrameWhenAsked)
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TANVEX_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    start(extra);
    ASSERT_TRUE(waitForOutput("first-frame ")) << m_output.toStdString();
    const qint64 seenMs = m_sinceStart.elapsed();
    // The line must be complete and stay single even as more frames are drawn.
    ASSERT_TRUE(waitForOutput("VPNONETVarnok: SystemExtensionInstaller: ")) << m_output.toStdString();
    static const QRegularExpression line(QStringLiteral("(?:^|\\n)first-frame (\\d+)\\n"));
    const QString output = QString::fromUtf8(m_output);
    const QRegularExpressionMatch match = line.match(output);
    ASSERT_TRUE(match.hasMatch()) << m_output.toStdString();
    EXPECT_LE(match.captured(1).toLongLong(), seenMs + 20);
    EXPECT_EQ(m_output.count("first-frame"), 1) << m_output.toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running) << m_output.toStdString();
}

// Under a file size limit smaller than its settings file, the settings write of the first start
// (its device id) fails as on a full disk: the program goes on, and the file keeps what it held.
TEST_F(ProgramTest, KeepsRunningUnderAFileSizeLimitAndItsSettingsStayWhole)
{
    constexpr rlim_t kLimit = 64;
    start({}, kLimit);
    ASSERT_GT(m_settingsAtStart.size(), qsizetype(kLimit));
    EXPECT_TRUE(waitForOutput("VPNONETVarnok: SystemExtensionInstaller: ")) << m_output.toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running) << m_output.toStdString();
    EXPECT_EQ(settingsText(), m_settingsAtStart);
}

} // namespace
