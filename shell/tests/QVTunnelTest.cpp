/*
 * Drives QVTunnel over a fake framework and a virtual clock, with no socket or helper involved. A
 * test calls the tunnel, or plays the framework's side by invoking the callbacks and event methods
 * the tunnel handed to the fake, then compares the callbacks, the fake's recorded calls and the
 * shell log. Registration retries and configure finish later, so those tests must run the event
 * loop, and for retries also move the clock, before they check anything. The rest is checked right
 * after the call.
 */
#include "shell/QVTunnel.h"
#include "shell/TanvexUtils.h"

#include "FakeTunnelFramework.h"
#include "ShellLogCapture.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/MainBundle.h"
#include "platform/keychain/Keychain.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

using namespace tanvex::shell;
using tanvex::common::coroutines::processEventsUntil;
using tanvex::common::coroutines::ScopedVirtualClock;

namespace {

class QVTunnelTest : public ::testing::Test {
protected:
    QVTunnelTest()
    {
        tanvex::common::utils::setMainBundle({QStringLiteral("com.corvane.pyrelle"), {}});
        tunnel = QVTunnel::create(framework, utils, QStringLiteral("com.corvane.pyrelle.OpenVPN"));
    }

    // Delivers queued completions and fires due timers until nothing is left.
    void settle()
    {
        // The bound of 1000 rounds keeps a timer that is armed again and again from hanging the
        // test.
        for (int i = 0; i < 1000; ++i) {
            QCoreApplication::processEvents();
            if (!clock->advanceToNext()) {
                // A completion delivered here can arm a new timer, so the timers are counted only
                // after this extra pass.
                QCoreApplication::processEvents();
                if (clock->pendingTimers() == 0) {
                    return;
                }
            }
        }
    }

    // Declared first, so the virtual clock is in place before the other members are built and is
    // removed after they are gone.
    ScopedVirtualClock clock;
    std::shared_ptr<tanvex::platform::InMemoryKeychain> keychain =
        std::make_shared<tanvex::platform::InMemoryKeychain>();
    std::shared_ptr<FakeTunnelFramework> framework = std::make_shared<FakeTunnelFramework>();
    std::shared_ptr<TanvexUtils> utils = std::make_shared<TanvexUtils>(keychain, nullptr);
    std::shared_ptr<QVTunnel> tunnel;
};

} // namespace

TEST_F(QVTunnelTest, ARefusingHelperGivesTwentyRegistrationLinesAQuarterSecondApart)
{
    ShellLogCapture logs;
    std::vector<qint64> times;
    std::optional<QString> error;
    tunnel->connect([&](const std::optional<QString>& text) { error = text; });
    // The connection request went out right after the first registration started.
    EXPECT_EQ(framework->calls, (QStringList{"register com.corvane.pyrelle.OpenVPN", "connectVPN"}));
    qsizetype seen = 0;
    // Twenty attempts need 19 waits of 250 ms, 4750 ms of virtual time. Both bounds lie well above
    // that and only stop a tunnel that never gives up.
    for (int i = 0; i < 2000 && clock->monotonicMs() < 60000; ++i) {
        // Events run before the clock moves, so a line is stamped with the virtual time of the
        // attempt that logged it.
        QCoreApplication::processEvents();
        const qsizetype now = logs.linesStartingWith(QStringLiteral("registerWithProvider")).size();
        // Stamps each line not yet seen. Two lines logged in the same round would get the same
        // time and fail the 250 ms check below.
        for (; seen < now; ++seen) {
            times.push_back(clock->monotonicMs());
        }
        // With no timer left, one more pass over the event queue must add no line before the loop
        // ends; otherwise a completion still queued would be taken for the end of the attempts.
        if (!clock->advanceToNext() && clock->pendingTimers() == 0 && seen == now) {
            QCoreApplication::processEvents();
            if (logs.linesStartingWith(QStringLiteral("registerWithProvider")).size() == now) {
                break;
            }
        }
    }
    const QStringList lines = logs.linesStartingWith(QStringLiteral("registerWithProvider"));
    ASSERT_EQ(lines.size(), 20);
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(lines[n - 1], QStringLiteral("registerWithProvider success=false attempt=%1").arg(n));
    }
    ASSERT_EQ(times.size(), 20u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_EQ(times[i] - times[i - 1], 250);
    }
    EXPECT_EQ(logs.lines().front(), QStringLiteral("connecting..."));
    // The twentieth refusal arms no further retry.
    EXPECT_EQ(clock->pendingTimers(), 0u);
    EXPECT_FALSE(error.has_value()) << "the registration is never reported to the caller";
}

TEST_F(QVTunnelTest, ARegistrationThatSucceedsAtOnceLogsOneLine)
{
    ShellLogCapture logs;
    // Scripts one successful answer. The test above scripts none and is refused each time.
    framework->registrations = {true};
    tunnel->connect({});
    settle();
    EXPECT_EQ(logs.linesStartingWith(QStringLiteral("registerWithProvider")),
              QStringList{"registerWithProvider success=true attempt=1"});
}

TEST_F(QVTunnelTest, StartFailuresReachTheErrorCallbackUnchanged)
{
    std::vector<std::optional<QString>> errors;
    tunnel->connect([&](const std::optional<QString>& text) { errors.push_back(text); });
    framework->connectCallback(QStringLiteral("helper missing"));
    // A missing text must arrive as no value, not as an empty string, so the caller can tell it
    // from an error.
    framework->connectCallback(std::nullopt);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], QStringLiteral("helper missing"));
    EXPECT_FALSE(errors[1].has_value());
}

// Each line of the extension's text is one line of the log too, and no empty line is logged.
TEST_F(QVTunnelTest, ExtensionTextsGoToTheLoggerOneLinePerCall)
{
    ShellLogCapture logs;
    QStringList first;
    QStringList second;
    tunnel->addLogger([&](const QString& line) { first.push_back(line); });
    tunnel->addLogger([&](const QString& line) { second.push_back(line); });
    framework->events->promptUserWithAboutFlow(QStringLiteral("a\n\nb\r\nc"));
    // The second addLogger replaced the first logger instead of joining it, so only one of the two
    // lists fills.
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(second, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(logs.lines(), (QStringList{"a", "b", "c"}));
}

TEST(QVTunnelLines, SplitsAtEveryLineBreakKind)
{
    const QString text = QStringLiteral("1\u000b2\u000c3\r4\u00855\u20286\u20297\n\n");
    EXPECT_EQ(QVTunnel::splitLines(text), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_TRUE(QVTunnel::splitLines(QStringLiteral("\r\n\n")).isEmpty());
}

TEST_F(QVTunnelTest, FrameworkReportsReachTheLoggers)
{
    QStringList lines;
    QStringList errors;
    tunnel->addLogger([&](const QString& line) { lines.push_back(line); });
    tunnel->addErrorLogger([&](const QString& line) { errors.push_back(line); });
    framework->events->vpnManagerLogs(QStringLiteral("profile refused"));
    // A report without text is dropped and does not become an empty line.
    framework->events->vpnManagerLogs(std::nullopt);
    // A failed connection goes to the error logger only; the line logger keeps its single entry.
    framework->events->vpnManagerConnectionFailed(QStringLiteral("AUTH_FAILED"));
    EXPECT_EQ(lines, QStringList{"profile refused"});
    EXPECT_EQ(errors, QStringList{"AUTH_FAILED"});
}

TEST_F(QVTunnelTest, StatusesAreRawNumbersLoggedBeforeTheCallback)
{
    ShellLogCapture logs;
    EXPECT_EQ(tunnel->currentState(), 0);
    framework->status = 3;
    EXPECT_EQ(tunnel->currentState(), 3);

    std::vector<std::int64_t> seen;
    tunnel->setStatusCallback([&](std::int64_t status) {
        seen.push_back(status);
        // On the first status both sizes are 1, which holds only if the log line is written before
        // the callback runs. The check runs for the 99 below as well, so an unknown status must
        // also leave a log line.
        EXPECT_EQ(logs.lines().size(), static_cast<qsizetype>(seen.size()));
    });
    framework->handler(2);
    framework->handler(3);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(logs.lines(), (QStringList{"new state: connecting", "new state: connected"}));

    // The forwarder passes unknown numbers on as invalid.
    tunnel->statusCallback()(99);
    EXPECT_EQ(seen.back(), 0);
    // With the handler cleared, the 3 forwarded next reaches nobody, and seen keeps its three
    // entries 2, 3 and 0.
    framework->handler = nullptr;
    tunnel->statusCallback()(3); // no handler: nothing happens
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(QVTunnelTest, ConfigurationSendsCredentialsBytesAndTheKeychainDeviceId)
{
    ShellLogCapture logs;
    using tanvex::platform::tunnel::ConfigureOutcome;
    std::optional<ConfigureOutcome> result;
    framework->configureResult = {ConfigureOutcome::Status::Refused, QStringLiteral("refused")};
    tunnel->configure(QString(), QStringLiteral("user"), QStringLiteral("pässword"),
                      [&](const ConfigureOutcome& outcome) { result = outcome; });
    // The answer comes through the event loop, so the fake's recorded values are read only after
    // this wait.
    ASSERT_TRUE(processEventsUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, framework->configureResult);
    EXPECT_EQ(logs.lines().front(), QStringLiteral("configuring..."));
    EXPECT_EQ(framework->username, QByteArray("user"));
    // The password travels as UTF-8: its eight characters take nine bytes, as the ä needs two.
    EXPECT_EQ(framework->password, QStringLiteral("pässword").toUtf8());
    ASSERT_TRUE(framework->configured.has_value());
    // The null QString passed as configuration arrives as a value that is present but empty.
    EXPECT_TRUE(framework->configured->isEmpty());
    EXPECT_TRUE(framework->configuredTokenInfo.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(framework->configuredDeviceId).hasMatch());
    // The id kept in the keychain, read again.
    std::optional<QString> kept;
    auto scope = tanvex::common::coroutines::CoroutineScope::create(false);
    scope.launch([&]() -> tanvex::common::coroutines::Task<void> { kept = co_await utils->loadOrCreateDeviceId(); });
    // The coroutine writes to kept by reference, so the test has to stay here until it is set.
    ASSERT_TRUE(processEventsUntil([&] { return kept.has_value(); }));
    EXPECT_EQ(framework->configuredDeviceId, *kept);
}

// The helper's reason for a profile it did not store reaches the shell's log once, however many
// servers of a connect (or connects) meet it; after a stored profile it is told again.
TEST_F(QVTunnelTest, WhyAProfileWasNotStoredIsLoggedOnceUntilOneIsStored)
{
    using tanvex::platform::tunnel::ConfigureOutcome;
    ShellLogCapture logs;
    // Makes one configure call and waits for its answer, so calls never overlap and the local flag
    // outlives the callback that sets it. ASSERT_TRUE needs a function returning void and leaves
    // only this lambda when it fails.
    const auto configure = [&](ConfigureOutcome outcome) {
        framework->configureResult = std::move(outcome);
        bool answered = false;
        tunnel->configure(QStringLiteral("client\n"), {}, {}, [&](const ConfigureOutcome&) { answered = true; });
        ASSERT_TRUE(processEventsUntil([&] { return answered; }));
    };
    const ConfigureOutcome full{ConfigureOutcome::Status::NotStored,
                                QStringLiteral("cannot write /var/lib/x/openvpn.conf: No space left on device")};
    for (int server = 0; server < 5; ++server) {
        configure(full);
    }
    configure({ConfigureOutcome::Status::Unreachable, QStringLiteral("no helper runs at /run/x/tunnel.sock")});
    // A default outcome counts as a stored profile. It makes the next failure news again, even
    // though its reason was logged before.
    configure(ConfigureOutcome{});
    configure(full);

    EXPECT_EQ(logs.linesStartingWith(QStringLiteral("the tunnel profile was not stored: ")),
              (QStringList{"the tunnel profile was not stored: cannot write /var/lib/x/openvpn.conf: No space left on "
                           "device",
                           "the tunnel profile was not stored: no helper runs at /run/x/tunnel.sock",
                           "the tunnel profile was not stored: cannot write /var/lib/x/openvpn.conf: No space left on "
                           "device"}));
    // Every call logs this line, 5 + 1 + 1 + 1 = 8, while the reasons above come to three: the
    // five equal failures give one, the changed reason another, and the failure after the stored
    // profile the third.
    EXPECT_EQ(logs.linesStartingWith(QStringLiteral("configuring...")).size(), 8);
}

TEST_F(QVTunnelTest, DisconnectCallsBackWhenTheFrameworkIsDone)
{
    bool done = false;
    tunnel->disconnect([&] { done = true; });
    // No event pass comes first: the fake finishes inside the call, and the tunnel hands that on
    // directly.
    EXPECT_TRUE(done);
    EXPECT_EQ(framework->calls, QStringList{"disconnectVPN"});
}
