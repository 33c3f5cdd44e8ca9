#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/core/coroutines/TestDriver.h"
#include "tests/support/RefusedPort.h"

#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// One generous bound for what the program prints: a loaded machine starts it slowly.
constexpr int kOutputLimitMs = 120000;

// Ends a program as the desktop does at log-out (and kills it if it does not end).
void stop(QProcess& program)
{
    if (program.state() == QProcess::NotRunning) {
        return;
    }
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

// Another start of the program beside the test's, its output collected; ended with the test.
class OtherStart {
public:
    explicit OtherStart(const QProcessEnvironment& env)
    {
        QObject::connect(&m_process, &QProcess::readyRead, [this] { output += m_process.readAll(); });
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(qEnvironmentVariable("TANVEX_BINARY_DIR") + QStringLiteral("/shell/Tanvex"));
        EXPECT_TRUE(m_process.waitForStarted(10000));
    }
    ~OtherStart() { stop(m_process); }
    OtherStart(const OtherStart&) = delete;
    OtherStart& operator=(const OtherStart&) = delete;

    [[nodiscard]] bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits (real time, generous) until it has ended; false when it runs on.
    bool ended()
    {
        return tanvex::common::coroutines::processEventsUntil([&] { return !running(); }, kOutputLimitMs);
    }
    // Waits until its output holds `text` or it has ended.
    bool said(const QByteArray& text)
    {
        return tanvex::common::coroutines::processEventsUntil([&] { return output.contains(text) || !running(); },
                                                              kOutputLimitMs) &&
               output.contains(text);
    }
    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    [[nodiscard]] QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

    QByteArray output;

private:
    QProcess m_process;
};

// What a start that handed over prints, its only line.
constexpr const char* kHandedOver =
    "VPNONETVarnok: Start-up: the program runs already for this profile; its window comes to the front";
// What the running program prints when a later start handed over to it.
constexpr const char* kBroughtToFront =
    "VPNONETVarnok: Another start of the program: the window was brought to the front";

// The real program in a throw-away profile, its output collected; ended when the test ends. It
// has a tunnel helper's socket of its own where nothing listens, and no service to reach.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest()
    {
        QObject::connect(&m_program, &QProcess::readyRead, [this] { m_output += m_program.readAll(); });
    }

    // `fileSizeLimit`: the most bytes the program may write into one file.
    void start(const QProcessEnvironment& extra = {}, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        m_env = environmentOf(m_profile);
        m_env.insert(extra);
        ASSERT_NO_FATAL_FAILURE(writeNoService(m_env, m_profile));
        m_settingsAtStart = settingsText();
        if (m_justBeforeStart) {
            m_justBeforeStart();
        }
        m_output.clear();
        m_program.setProcessEnvironment(m_env);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        if (fileSizeLimit != RLIM_INFINITY) {
            m_program.setChildProcessModifier([fileSizeLimit] {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        m_sinceStart.start();
        m_program.start(programPath());
        ASSERT_TRUE(m_program.waitForStarted(10000));
    }

    static QString programPath() { return qEnvironmentVariable("TANVEX_BINARY_DIR") + QStringLiteral("/shell/Tanvex"); }

    // The program's environment in the throw-away profile `profile`.
    static QProcessEnvironment environmentOf(const QTemporaryDir& profile)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), profile.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), profile.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        // Its own helper socket, where nothing listens: never a helper that runs on this machine.
        env.insert(QStringLiteral("TANVEX_HELPER_SOCKET"), profile.filePath(QStringLiteral("tunnel.sock")));
        return env;
    }

    // The profile's settings as the run profile writes them for a local service, for a service
    // that is not there: each of its addresses is a port where nothing listens. The program then
    // reaches no host of the real service, and reads no bundle installed on this machine.
    void writeNoService(const QProcessEnvironment& env, const QTemporaryDir& profile)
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
            {QStringLiteral("client_identity"), profile.filePath(QStringLiteral("bundle/client-app.pfx"))},
            {QStringLiteral("client_identity_passphrase"), QStringLiteral("none")},
        };
        QFile file(profile.filePath(QStringLiteral("service.json")));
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

    // The milliseconds of the first frame the program reports (TANVEX_REPORT_FIRST_FRAME), or -1.
    qint64 firstFrameMs()
    {
        static const QRegularExpression line(QStringLiteral("(?:^|\\n)first-frame (\\d+)\\n"));
        if (!waitForOutput("first-frame ")) {
            return -1;
        }
        // The line must be complete.
        tanvex::common::coroutines::processEventsUntil(
            [&] { return line.match(QString::fromUtf8(m_output)).hasMatch(); }, kOutputLimitMs);
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(m_output));
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }

    void TearDown() override
    {
        EXPECT_FALSE(m_output.contains("ERROR: AddressSanitizer")) << m_output.toStdString();
        stop(m_program);
    }

    QTemporaryDir m_profile;
    tanvex::tests::RefusedPort m_noService;
    QProcessEnvironment m_env; // the program's, as last started
    std::function<void()> m_justBeforeStart; // run after the profile is written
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
    const qint64 reportedMs = firstFrameMs();
    ASSERT_GE(reportedMs, 0) << m_output.toStdString();
    EXPECT_LE(reportedMs, seenMs + 20);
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

// A second start over the same profile hands over to the running program, which brings its
// window to the front; the second ends at once, with status 0 and one line.
TEST_F(ProgramTest, ASecondStartHandsOverToTheRunningOne)
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TANVEX_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    start(extra);
    ASSERT_GE(firstFrameMs(), 0) << m_output.toStdString();

    OtherStart second(m_env);
    ASSERT_TRUE(second.ended()) << second.output.toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.output.toStdString();
    EXPECT_EQ(second.output, QByteArray(kHandedOver) + '\n');
    EXPECT_TRUE(waitForOutput(kBroughtToFront)) << m_output.toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// Two starts at the same moment over one profile: one program runs, the other hands over to it.
TEST_F(ProgramTest, TwoStartsAtOnceLeaveOneProgram)
{
    start();
    OtherStart second(m_env);
    ASSERT_TRUE(tanvex::common::coroutines::processEventsUntil(
        [&] { return !second.running() || m_program.state() == QProcess::NotRunning; }, kOutputLimitMs));
    const bool firstRuns = m_program.state() == QProcess::Running;
    const QByteArray handedOver = firstRuns ? second.output : m_output;
    EXPECT_TRUE(firstRuns != second.running()) << "both or none run:\n"
                                               << m_output.toStdString() << "\n"
                                               << second.output.toStdString();
    EXPECT_EQ(firstRuns ? second.exitCode() : m_program.exitCode(), 0);
    EXPECT_TRUE(handedOver.contains(kHandedOver)) << handedOver.toStdString();
    EXPECT_TRUE(firstRuns ? waitForOutput("VPNONETVarnok: Another start of the program: ")
                          : second.said("VPNONETVarnok: Another start of the program: "));
}

// Starts over two profiles (another data and configuration folder each) run side by side.
TEST_F(ProgramTest, StartsOverTwoProfilesRunSideBySide)
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TANVEX_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    start(extra);
    ASSERT_GE(firstFrameMs(), 0) << m_output.toStdString();

    QTemporaryDir otherProfile;
    QProcessEnvironment env = environmentOf(otherProfile);
    env.insert(extra);
    ASSERT_NO_FATAL_FAILURE(writeNoService(env, otherProfile));
    OtherStart other(env);
    EXPECT_TRUE(other.said("first-frame ")) << other.output.toStdString();
    EXPECT_TRUE(other.running());
    EXPECT_FALSE(other.output.contains("Start-up: ")) << other.output.toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running);
    EXPECT_FALSE(m_output.contains("Another start of the program")) << m_output.toStdString();
}

// A program killed while it ran leaves its socket behind: the next start over the profile takes
// it over and runs, and a start after that hands over to it.
TEST_F(ProgramTest, AStartAfterTheRunningOneWasKilledRuns)
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TANVEX_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    start(extra);
    ASSERT_GE(firstFrameMs(), 0) << m_output.toStdString();
    m_program.kill();
    ASSERT_TRUE(m_program.waitForFinished(10000));
    const QString socketPath =
        m_profile.filePath(QStringLiteral("data/Tanvex/Tanvex/instance-%1.sock").arg(::geteuid()));
    EXPECT_TRUE(QFileInfo::exists(socketPath)) << "the killed program left no socket";

    start(extra);
    EXPECT_GE(firstFrameMs(), 0) << m_output.toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running) << m_output.toStdString();
    OtherStart later(m_env);
    ASSERT_TRUE(later.ended());
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(later.output.contains(kHandedOver)) << later.output.toStdString();
}

// A start after a crash that left an empty settings lock (killed right after the lock file was
// made) shows its first frame as soon as one without it: no settings object waits for it. (Real
// time, with room for a busy machine: a wait of 2 s per settings object is what it rules out.)
TEST_F(ProgramTest, AnEmptySettingsLockACrashLeftDoesNotHoldTheStartUp)
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TANVEX_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    start(extra);
    const qint64 withoutMs = firstFrameMs();
    ASSERT_GE(withoutMs, 0) << m_output.toStdString();
    stop(m_program);

    const QString lock = m_profile.filePath(QStringLiteral("config/Tanvex/Tanvex.conf.lock"));
    m_justBeforeStart = [&lock] {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    start(extra);
    const qint64 withMs = firstFrameMs();
    ASSERT_GE(withMs, 0) << m_output.toStdString();
    EXPECT_LE(withMs, 2 * withoutMs + 2500) << "without the lock: " << withoutMs << " ms";
    EXPECT_FALSE(m_output.contains("holds its lock")) << m_output.toStdString();
    EXPECT_FALSE(m_output.contains("does not let go")) << m_output.toStdString();
}

} // namespace
