/*
 * Checks how the handler turns a tunnel adapter's raw statuses, log lines and errors into states,
 * connect results and session log text, with in-memory fakes on virtual time. A fixture test
 * builds the handler with makeHandler(), launches an attempt through startConnect(), lets it run
 * with settle() or advance(), and then plays the adapter through setStatus() or the callbacks the
 * handler registered. The outcome lands in `result`, and logLines() reads the session back from
 * the store. The credential readers look at fixture fields when they are called, so a test steers
 * an attempt by changing `credentials` or `fetched`. RefusedSignInTest builds on this with whole
 * refusal and recovery sequences.
 */
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/vpn/handlers/AccelState.h"
#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"
#include "common/features/vpn/testing/VpnTestBed.h"

#include <QTemporaryDir>

#include <thread>

#include "common/features/account/testing/FakeAccountRepository.h"

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;
using platform::tunnel::TunnelError;
using platform::tunnel::TunnelProviderConnection;

// Records what the handler asks for and keeps its callbacks. Nothing moves by itself: after
// connect() the status stays as it was until the test calls setStatus() or startError.
class FakeAccel final : public accel::IOSAccelManager {
public:
    struct Configure {
        QString config;
        QString login;
        QString pass;
    };
    [[nodiscard]] qint64 currentState() const override { return status; }
    [[nodiscard]] StatusCallback statusCallback() const override { return callback; }
    void setStatusCallback(StatusCallback c) override { callback = std::move(c); }
    void addErrorLogger(Logger l) override { errorLogger = std::move(l); }
    void addLogger(Logger l) override { logger = std::move(l); }
    void setNoticeCallback(NoticeCallback c) override { noticeCallback = std::move(c); }
    void configure(QString config, QString login, QString pass, std::function<void(ConfigureOutcome)> done) override
    {
        configures.append({config, login, pass});
        // With an answer set, `done` runs before configure() returns, so the handler has to cope
        // with a synchronous reply. With no answer, the callback is parked and the attempt stays
        // in its configure step.
        if (configureAnswer) {
            done(*configureAnswer);
        } else {
            pendingConfigure = std::move(done);
        }
    }
    void connect(std::function<void(std::optional<QString>)> onError) override
    {
        // Counts the request and leaves `status` alone, so a started tunnel still looks down until
        // the test reports otherwise.
        ++connects;
        startError = std::move(onError);
    }
    void disconnect(std::function<void()> done) override
    {
        ++disconnects;
        // Completes at once but does not touch `status`. A test that sets status 5 therefore keeps
        // a tunnel that goes on disconnecting however often it is stopped.
        done();
    }
    void setStatus(qint64 n)
    {
        // Stored before the callback runs, so that a listener calling currentState() sees the
        // value it was just given. Assigning `status` directly changes it without telling the
        // handler, which the start and reset tests rely on.
        status = n;
        if (callback) {
            callback(n);
        }
    }

    qint64 status = 1;
    StatusCallback callback;
    Logger logger;
    Logger errorLogger;
    NoticeCallback noticeCallback;
    // The default outcome counts as a stored profile; tests of the failing outcomes replace it
    // before they start the attempt.
    std::optional<ConfigureOutcome> configureAnswer = ConfigureOutcome{};
    std::function<void(ConfigureOutcome)> pendingConfigure;
    std::function<void(std::optional<QString>)> startError;
    QList<Configure> configures;
    int connects = 0;
    int disconnects = 0;
};

// Stands in for the system's list of tunnel profiles, which the handler consults for the last
// disconnect error once a tunnel has failed.
class FakeProfiles final : public platform::tunnel::TunnelProviderPreferences {
public:
    struct Connection final : TunnelProviderConnection {
        [[nodiscard]] bool supportsLastDisconnectError() const override { return supported; }
        void fetchLastDisconnectError(std::function<void(std::optional<TunnelError>)> done) override { done(last); }
        bool supported = true;
        std::optional<TunnelError> last;
    };
    void loadAllFromPreferences(
        std::function<void(std::vector<std::shared_ptr<TunnelProviderConnection>>, std::optional<TunnelError>)> done)
        override
    {
        // Drops `done` without calling it, so the lookup can end only by the handler's own time
        // limit.
        if (hold) {
            return;
        }
        // A null `connection` becomes an empty list with no error, which is how "no tunnel
        // profile" is told apart from a failed load.
        done(connection ? std::vector<std::shared_ptr<TunnelProviderConnection>>{connection}
                        : std::vector<std::shared_ptr<TunnelProviderConnection>>{},
             std::nullopt);
    }
    std::shared_ptr<Connection> connection = std::make_shared<Connection>();
    bool hold = false;
};

class AppleAccelTest : public testing::VpnVirtualTimeTest {
protected:
    AppleAccelTest()
    {
        // The shared material that is appended to a server's own configuration; the profile tests
        // expect it after the line "remote s1".
        servers->ovpnConfig = QStringLiteral("<ca>common</ca>\n");
        logger->startSession();
    }
    // Cancelled in the destructor body, while the fixture's fields are still alive, because the
    // launched coroutines hold `this` and write to those fields.
    ~AppleAccelTest() override { scope->cancel(); }

    std::shared_ptr<AppleAccelProtocolHandler> makeHandler()
    {
        // Both credential lambdas are ordinary functions returning the task of readCredentials(),
        // whose frame owns a copy of the value. Were they coroutines themselves, they would reach
        // `this` through the lambda object and depend on that object outliving the task.
        return std::make_shared<AppleAccelProtocolHandler>(
            accel, account, nullptr, logger, trackerHolder, servers, profiles, *scope,
            [this]() -> Task<std::optional<RadiusCredentials>> { return readCredentials(credentials); },
            [this]() -> Task<std::optional<RadiusCredentials>> {
                // Counted when the fetch is requested, not when its task finishes.
                ++fetches;
                // A successful fetch also replaces the stored credentials, so the next read of
                // `credentials` gives the new ones. An empty `fetched` leaves the stored ones in
                // place and returns none.
                if (fetched) {
                    credentials = fetched;
                }
                return readCredentials(fetched);
            });
    }
    // Starts connect in the background; the result lands in `result`.
    void startConnect(const std::shared_ptr<AppleAccelProtocolHandler>& handler)
    {
        startConnect(handler, testing::server(QStringLiteral("s1"), QStringLiteral("X")));
    }
    void startConnect(const std::shared_ptr<AppleAccelProtocolHandler>& handler, ServerModel server)
    {
        // The lambda holds the handler, so it lives as long as the attempt. `result` is assigned
        // only when connect() returns; a cancelled attempt leaves it as it was. It is not cleared
        // here either, so a test that connects again resets it first.
        job = scope->launch([this, handler, server = std::move(server)]() -> Task<void> {
            result = co_await handler->connect(server);
        });
    }
    [[nodiscard]] std::optional<VPNErrorType> failureType() const
    {
        // Gives none for a pending attempt and for a successful one alike, which is why tests also
        // check `result` where the difference matters.
        return result && !*result ? vpnErrorType(result->error()) : std::nullopt;
    }
    // The stored session text, split into lines (ends the session and opens a new one).
    QStringList logLines()
    {
        // The text is read from the store, so the session has to end before the lookup. Each call
        // closes the current session and opens another; take the lines once and run all checks on
        // that list.
        await(logger->endSession());
        logger->startSession();
        const std::optional<QString> text = await(store->get(VPNLoggerKeys::LastLogs()));
        return text ? text->split(QStringLiteral("|||")) : QStringList();
    }
    static bool anyContains(const QStringList& lines, const QString& text)
    {
        // Matches a substring, so expectations can leave out whatever the logger puts before or
        // after the text.
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
    }

    std::shared_ptr<testing::FakeServersRepository> servers = std::make_shared<testing::FakeServersRepository>();
    std::shared_ptr<account::testing::FakeAccountRepository> account =
        std::make_shared<account::testing::FakeAccountRepository>();
    std::shared_ptr<testing::FakeVPNManager> vpnManager = std::make_shared<testing::FakeVPNManager>();
    std::shared_ptr<FakeAccel> accel = std::make_shared<FakeAccel>();
    std::shared_ptr<FakeProfiles> profiles = std::make_shared<FakeProfiles>();
    std::shared_ptr<VPNLogger> logger = std::make_shared<VPNLogger>(store, userActions, analytics, *scope);
    // The tracker is built on the first value() call, not here.
    std::shared_ptr<VPNConnectionTracker::Lazy> trackerHolder = std::make_shared<VPNConnectionTracker::Lazy>(
        [this]() { return std::make_shared<VPNConnectionTracker>(store, *vpnManager, analytics, servers, *scope); });
    std::optional<Result<void>> result;
    coroutines::Job job;
    // What the first reader returns. Resetting it makes the account look signed out.
    std::optional<RadiusCredentials> credentials =
        RadiusCredentials{QStringLiteral("radius-login"), QStringLiteral("radius-pass")};
    // What a fetch of the account gives (and stores), and how many fetches there were.
    std::optional<RadiusCredentials> fetched = credentials;
    int fetches = 0;

    static Task<std::optional<RadiusCredentials>> readCredentials(std::optional<RadiusCredentials> c) { co_return c; }
};

struct StatusCase {
    qint64 status;
    VPNState state;
};

TEST(AccelStateTest, MapsRawStatuses)
{
    // Statuses outside 2, 3 and 4 show as Idle, including 5, at which a tunnel is still being torn
    // down, and values such as -1 and 6.
    const StatusCase cases[] = {{2, VPNState::Connecting}, {4, VPNState::Connecting}, {3, VPNState::Connected},
                                {0, VPNState::Idle},       {1, VPNState::Idle},       {5, VPNState::Idle},
                                {6, VPNState::Idle},       {-1, VPNState::Idle}};
    for (const auto& c : cases) {
        EXPECT_EQ(asState(c.status), c.state) << c.status;
    }
    // Idle and down are separate questions: -1 maps to Idle above, yet it does not count as a
    // tunnel that is down.
    EXPECT_FALSE(isTunnelDown(-1));
    EXPECT_TRUE(isTunnelDown(0));
}

TEST_F(AppleAccelTest, StartsFromTheAdaptersStatusAndFollowsIt)
{
    // Set before the handler exists and without a callback, so Connected can only come from the
    // handler reading currentState() while it is built.
    accel->status = 3;
    auto handler = makeHandler();
    EXPECT_EQ(handler->state().value(), VPNState::Connected);
    accel->setStatus(4);
    EXPECT_EQ(handler->state().value(), VPNState::Connecting);
    EXPECT_TRUE(anyContains(logLines(), QStringLiteral("I [xpl] accel status=4 -> Connecting")));
}

// What the adapter has to tell the user about the tunnel (from any thread) reaches the handler's
// collectors on the main thread, each as the feature's notice, and goes into the session's log;
// the tunnel's state stays as it is.
TEST_F(AppleAccelTest, TheAdaptersNoticesArePassedOnAndLogged)
{
    using Adapter = platform::tunnel::TunnelNotice;
    // Two enums share these enumerator names: `Adapter` is the platform's, and the unqualified
    // TunnelNotice is the feature's, which collectors receive.
    accel->status = 3;
    auto handler = makeHandler();
    QList<TunnelNotice> heard;
    scope->launch([handler, &heard]() -> Task<void> {
        co_await handler->notices().collect([&heard](const TunnelNotice& n) { heard.append(n); });
    });
    // Lets the collector subscribe before the first notice is sent.
    settle();
    ASSERT_TRUE(accel->noticeCallback);
    accel->noticeCallback(Adapter::NameServersNotSet);
    // join() makes the other thread's call finish before the test goes on, so this notice is
    // handed over ahead of HelperStopped and the expected order is fixed.
    std::thread([callback = accel->noticeCallback] { callback(Adapter::Ipv6NotBlocked); }).join();
    settle();
    accel->noticeCallback(Adapter::HelperStopped);
    settle();
    EXPECT_EQ(heard,
              (QList{TunnelNotice::NameServersNotSet, TunnelNotice::Ipv6NotBlocked, TunnelNotice::HelperStopped}));
    EXPECT_EQ(handler->state().value(), VPNState::Connected);
    const QStringList lines = logLines();
    for (const char* name : {"NameServersNotSet", "Ipv6NotBlocked", "HelperStopped"}) {
        EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] notice: ") + QLatin1String(name))) << name;
    }
}

// The server's own lines and the shared material meet on a line break, whether or not the
// server's configuration ends with one: "remote s1<ca>" would make the profile unreadable.
TEST_F(AppleAccelTest, TheProfileHasALineBreakBetweenTheServersConfigurationAndTheSharedMaterial)
{
    // Both inputs must give the same profile: "remote s1" gains a line break, while "remote s1\n"
    // does not gain a second one.
    for (const QString& config : {QStringLiteral("remote s1"), QStringLiteral("remote s1\n")}) {
        SCOPED_TRACE(config.toStdString());
        // The fake is shared by both rounds, so the earlier record is dropped to keep the count at
        // 1 and index 0 on this round.
        accel->configures.clear();
        ServerModel server = testing::server(QStringLiteral("s1"), QStringLiteral("X"));
        server.config = config;
        auto handler = makeHandler();
        startConnect(handler, server);
        settle();
        ASSERT_EQ(accel->configures.size(), 1);
        EXPECT_EQ(accel->configures[0].config, QStringLiteral("remote s1\n<ca>common</ca>\n"));
        // The status never moves, so the attempt is still waiting; it is ended before the next
        // round overwrites `job`.
        job.cancel();
        settle();
    }
}

TEST_F(AppleAccelTest, ATunnelStuckDisconnectingFailsTheAttemptBeforeConfiguring)
{
    // The fake's disconnect() leaves this status at 5, so the wait for the teardown can end only
    // by its limit.
    accel->status = 5;
    auto handler = makeHandler();
    startConnect(handler);
    // Brackets the limit from both sides: still pending at 2999 ms, over by 3100 ms. The slack
    // past 3000 ms leaves room for a wait that looks at the status in steps.
    advance(2999);
    EXPECT_FALSE(result.has_value());
    advance(101);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(failureType(), VPNErrorType::OpenVPNConnectionFailure);
    EXPECT_TRUE(accel->configures.isEmpty());
    EXPECT_EQ(accel->disconnects, 1);
    const QStringList lines = logLines();
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] awaiting teardown: status=5")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] teardown timed out: status=5")));
}

TEST_F(AppleAccelTest, ConnectsWithTheServersAndTheCommonConfiguration)
{
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    ASSERT_EQ(accel->configures.size(), 1);
    EXPECT_EQ(accel->configures[0].config, QStringLiteral("remote s1\n<ca>common</ca>\n"));
    EXPECT_EQ(accel->configures[0].login, QStringLiteral("radius-login"));
    EXPECT_EQ(accel->configures[0].pass, QStringLiteral("radius-pass"));
    EXPECT_EQ(accel->connects, 1);
    // Connecting does not settle the attempt, however long it is watched; the result arrives with
    // status 3.
    accel->setStatus(2);
    advance(1000);
    EXPECT_FALSE(result.has_value());
    accel->setStatus(3);
    settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
    const QStringList lines = logLines();
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] configure result=true")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] tunnel resolved state=Connected")));
}

TEST_F(AppleAccelTest, ATunnelThatFallsBackToIdleFailsAndTracesTheLastError)
{
    // Covers the nested form of the trace: domain/code and message, then "<-" and the same for the
    // cause, so code 8 caused by code 2 reads "NEVPNConnectionErrorDomain/8 auth <- Inner/2 deep".
    profiles->connection->last =
        TunnelError{QStringLiteral("NEVPNConnectionErrorDomain"), 8, QStringLiteral("auth"),
                    platform::tunnel::ipc::TunnelErrorCause{QStringLiteral("Inner"), 2, QStringLiteral("deep")}};
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    // There is no settle() between the two statuses, so this also covers a tunnel that has risen
    // and fallen before the waiting coroutine gets to run.
    accel->setStatus(2);
    accel->setStatus(1);
    settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(failureType(), VPNErrorType::OpenVPNConnectionFailure);
    EXPECT_TRUE(anyContains(logLines(), QStringLiteral("[xpl] last disconnect error: NEVPNConnectionErrorDomain/8 auth "
                                                       "<- Inner/2 deep")));
}

// The flags shape what FakeProfiles answers, and `expected` is the text after "last disconnect
// error: ". The rows of the table set at most one flag.
struct LastErrorCase {
    const char* name;
    bool noProfile;
    bool unsupported;
    bool hold;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const LastErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class LastErrorTest : public AppleAccelTest, public ::testing::WithParamInterface<LastErrorCase> {};

TEST_P(LastErrorTest, TheNeverStartedTunnelTracesWhatTheSystemSays)
{
    const LastErrorCase c = GetParam();
    // With no profile the pointer is null, so `supported` may be set only in the other branch.
    if (c.noProfile) {
        profiles->connection.reset();
    } else {
        profiles->connection->supported = !c.unsupported;
    }
    profiles->hold = c.hold;
    auto handler = makeHandler();
    startConnect(handler);
    // The status stays at 1 throughout. The first step spends the 5 s allowed for leaving
    // "disconnected"; the second lets the error lookup finish, which in the TimedOut case means
    // giving up on an answer that does not come.
    advance(5000);
    advance(500);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(failureType(), VPNErrorType::OpenVPNConnectionFailure);
    const QStringList lines = logLines();
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] tunnel never left disconnected in 5s")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] last disconnect error: ") + QString::fromUtf8(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Cases, LastErrorTest,
                         ::testing::Values(LastErrorCase{"None", false, false, false, "none"},
                                           LastErrorCase{"NoProfile", true, false, false, "no tunnel profile"},
                                           LastErrorCase{"Unsupported", false, true, false, "unsupported by this OS"},
                                           LastErrorCase{"TimedOut", false, false, true, "timed out"}),
                         [](const auto& info) { return std::string(info.param.name); });

// `local` defaults to none, so a row names a local cause only where one is expected: of the three
// outcomes, just the unreachable helper.
struct NotStoredCase {
    const char* name;
    accel::IOSAccelManager::ConfigureOutcome::Status status;
    VPNErrorType type;
    std::optional<LocalCause> local = std::nullopt;
};

class NotStoredTest : public AppleAccelTest, public ::testing::WithParamInterface<NotStoredCase> {};

// A profile that is not stored ends the attempt before any start: as a missing permission only
// when the helper gave no answer, which is this computer's failure whatever the server; a refused
// profile and one the helper could not store say so.
TEST_P(NotStoredTest, EndsTheAttemptWithWhatHappened)
{
    // Set before the attempt starts, because the fake answers configure() on the spot.
    accel->configureAnswer = accel::IOSAccelManager::ConfigureOutcome{GetParam().status, QStringLiteral("why")};
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    EXPECT_EQ(failureType(), GetParam().type);
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(localCauseOf(result->error()), GetParam().local);
    EXPECT_EQ(accel->connects, 0);
    EXPECT_TRUE(anyContains(logLines(), QStringLiteral("[xpl] configure result=false")));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, NotStoredTest,
    ::testing::Values(NotStoredCase{"NoAnswer", accel::IOSAccelManager::ConfigureOutcome::Status::Unreachable,
                                    VPNErrorType::PermissionDenied, LocalCause::HelperUnreachable},
                      NotStoredCase{"Refused", accel::IOSAccelManager::ConfigureOutcome::Status::Refused,
                                    VPNErrorType::OpenVPNConfigurationFailure},
                      NotStoredCase{"StorageFailed", accel::IOSAccelManager::ConfigureOutcome::Status::NotStored,
                                    VPNErrorType::ProfileCreationError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppleAccelTest, WithoutAnAccountNothingReachesTheAdapter)
{
    // The check comes ahead of everything else: neither a configure nor a disconnect reaches the
    // adapter.
    credentials.reset();
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    EXPECT_EQ(failureType(), VPNErrorType::NotLoggedIn);
    EXPECT_TRUE(accel->configures.isEmpty());
    EXPECT_EQ(accel->disconnects, 0);
}

TEST_F(AppleAccelTest, AFailedStartRequestEndsTheAttemptOnce)
{
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    // A missing message is still a failure and is logged as "null". The second call finds the
    // attempt already over: it adds a log line, and the result stays the same.
    accel->startError(std::nullopt);
    accel->startError(QStringLiteral("again"));
    settle();
    EXPECT_EQ(failureType(), VPNErrorType::OpenVPNConnectionFailure);
    const QStringList lines = logLines();
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] startTunnel failed: null")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] startTunnel failed: again")));
}

TEST_F(AppleAccelTest, CancellingTheAttemptStopsTheTunnel)
{
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    accel->setStatus(2);
    settle();
    // Cancelling a half-open tunnel must also stop it, hence the one disconnect. The Connected
    // that arrives afterwards must not complete the attempt, so `result` stays empty.
    job.cancel();
    settle();
    accel->setStatus(3);
    settle();
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(accel->disconnects, 1);
    EXPECT_TRUE(anyContains(logLines(), QStringLiteral("[xpl] connect cancelled")));
}

TEST_F(AppleAccelTest, TunnelLinesAreSortedAndRejectedCredentialsReported)
{
    auto handler = makeHandler();
    // Sorting ignores case, and an error word outranks a warning word: the line with both ERROR
    // and WARNING becomes E. Text with neither becomes I.
    accel->logger(QStringLiteral("AUTH_FAILED by peer"));
    accel->logger(QStringLiteral("auth_failed quietly"));
    accel->logger(QStringLiteral("Warning: cipher"));
    accel->logger(QStringLiteral("an ERROR and a WARNING"));
    accel->logger(QStringLiteral("plain line"));
    accel->errorLogger(QStringLiteral("profile broken"));
    settle();
    const QStringList lines = logLines();
    EXPECT_TRUE(anyContains(lines, QStringLiteral(" E AUTH_FAILED by peer")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral(" E auth_failed quietly")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral(" W Warning: cipher")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral(" E an ERROR and a WARNING")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral(" I plain line")));
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] manager error=profile broken")));
    // Two lines carry the refusal in different case, but the session ends up with one RadiusError.
    const auto errors = trackerHolder->value().sessionEvents().value().errors;
    EXPECT_EQ(errors, (QList<VPNErrorType>{VPNErrorType::RadiusError}));
    EXPECT_TRUE(await(store->get(VPNTrackerKeys::HadRadiusError())));
    const auto events = analytics->table(QStringLiteral("ConnectionStatusNew"));
    // One event for the refusal and one for the manager error, in that order. The other tunnel
    // lines give no analytics event.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].trackingValues.value(u"status"), QStringLiteral("radius_error"));
    EXPECT_EQ(events[1].trackingValues.value(u"status"), QStringLiteral("profile broken"));
}

TEST_F(AppleAccelTest, CredentialsNeverReachTheLog)
{
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    // Sent after connect has read the credentials, so the handler knows which words to mask: "user
    // radius-login pass radius-pass" is stored as "user *** pass ***".
    accel->logger(QStringLiteral("PUSH: Received control message user radius-login pass radius-pass"));
    settle();
    const QStringList lines = logLines();
    EXPECT_TRUE(anyContains(lines, QStringLiteral("user *** pass ***")));
    EXPECT_FALSE(anyContains(lines, QStringLiteral("radius-pass")));
}

TEST_F(AppleAccelTest, ResetOnlyResynchronisesTheState)
{
    auto handler = makeHandler();
    // Changed behind the handler's back, with no callback, so the handler still shows Idle until
    // reset() compares it with the adapter.
    accel->status = 3;
    await(handler->reset());
    EXPECT_EQ(handler->state().value(), VPNState::Connected);
    // The states agree by now, so this second call must add no log line; the count below stays at
    // 1.
    await(handler->reset());
    const QStringList lines = logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u"state resync"); }),
              1);
    EXPECT_TRUE(anyContains(lines, QStringLiteral("[xpl] state resync Idle -> Connected")));
    EXPECT_EQ(accel->disconnects, 0);
}

// The server refuses the sign-in: what the handler's tunnel does, with the account fetched once.
class RefusedSignInTest : public AppleAccelTest {
protected:
    RefusedSignInTest() { testing::installTestIdentity(); } // its error hold: 3 s

    // Same login, different password: a change in the password alone has to count as changed
    // credentials.
    const RadiusCredentials renewed{QStringLiteral("radius-login"), QStringLiteral("new-pass")};

    // openvpn's lines when the server refuses the credentials, and the tunnel's end.
    void serverRefuses()
    {
        // The refusal is delivered and settled before the status drops, so the handler already
        // knows the reason when it sees the tunnel go down. Without that line the same drop is a
        // plain connection failure.
        accel->logger(QStringLiteral("AUTH: Received control message: AUTH_FAILED"));
        settle();
        accel->setStatus(5);
        accel->setStatus(1);
        settle();
        advance(AppleAccelProtocolHandler::kTeardownPollMs); // the handler sees the tunnel down
    }
    void comesUp()
    {
        accel->setStatus(2);
        accel->setStatus(3);
        settle();
    }
    // The passwords in the order the adapter was configured with them, which doubles as a history
    // of the tries.
    QList<QString> passwords() const
    {
        QList<QString> out;
        for (const auto& c : accel->configures) {
            out << c.pass;
        }
        return out;
    }
};

TEST_F(RefusedSignInTest, AtAConnectTheChangedCredentialsAreFetchedAndTriedOnce)
{
    // Only the fetch yields the new password; the attempt starts with the stored "radius-pass".
    fetched = renewed;
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    accel->setStatus(2);
    serverRefuses();
    EXPECT_EQ(fetches, 1);
    EXPECT_FALSE(result.has_value()) << "the attempt goes on with the new credentials";
    comesUp();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
    EXPECT_EQ(passwords(), (QList<QString>{QStringLiteral("radius-pass"), QStringLiteral("new-pass")}));
    // One start with the refused credentials and one with the renewed ones, both inside the same
    // connect() call.
    EXPECT_EQ(accel->connects, 2);
}

TEST_F(RefusedSignInTest, AtAConnectUnchangedCredentialsEndTheAttemptAsARefusedSignInFetchedOnce)
{
    auto handler = makeHandler();
    // Both rounds use one handler, since what it remembers between attempts is the point: the
    // first refusal fetches the account and finds nothing new, the second is reported without a
    // fetch.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Without this, the has_value() check in the second round would pass on the first round's
        // result.
        result.reset();
        startConnect(handler);
        settle();
        accel->setStatus(2);
        serverRefuses();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(failureType(), VPNErrorType::RadiusError);
    }
    EXPECT_EQ(fetches, 1) << "the next server of the cascade does not fetch the account again";
    // One configure per attempt: unchanged credentials are not tried again.
    EXPECT_EQ(accel->configures.size(), 2);
    // Once a tunnel came up, a later refusal fetches the account again.
    result.reset();
    startConnect(handler);
    settle();
    comesUp();
    ASSERT_TRUE(result.has_value() && *result);
    serverRefuses();
    EXPECT_EQ(fetches, 2);
}

TEST_F(RefusedSignInTest, NewCredentialsRefusedTooEndTheAttemptAsARefusedSignIn)
{
    fetched = renewed;
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    // Both rounds belong to a single attempt: the first refuses the stored password, the second
    // the fetched one. The fetch count of 1 shows that the retry does not start another fetch.
    for (int attempt = 0; attempt < 2; ++attempt) {
        accel->setStatus(2);
        serverRefuses();
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(failureType(), VPNErrorType::RadiusError);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(passwords(), (QList<QString>{QStringLiteral("radius-pass"), QStringLiteral("new-pass")}));
}

TEST_F(RefusedSignInTest, AtARenegotiationTheTunnelComesBackWithTheChangedCredentialsShowingConnecting)
{
    auto handler = makeHandler();
    QList<VPNState> shown;
    scope->launch([&]() -> Task<void> { co_await handler->state().collect([&](VPNState s) { shown << s; }); });
    startConnect(handler);
    settle();
    comesUp();
    ASSERT_TRUE(result.has_value() && *result);
    // Drops the states shown while connecting, so that the list holds just what the refusal
    // causes.
    shown.clear();
    fetched = renewed;
    serverRefuses();
    EXPECT_EQ(fetches, 1);
    // The adapter went through 5 and 1, which would map to Idle on their own; the handler has to
    // cover them while it reconnects.
    EXPECT_EQ(handler->state().value(), VPNState::Connecting) << "never Idle while it connects again";
    comesUp();
    EXPECT_EQ(handler->state().value(), VPNState::Connected);
    EXPECT_EQ(shown, (QList<VPNState>{VPNState::Connecting, VPNState::Connected}));
    EXPECT_EQ(passwords(), (QList<QString>{QStringLiteral("radius-pass"), QStringLiteral("new-pass")}));
}

TEST_F(RefusedSignInTest, AtARenegotiationUnchangedCredentialsShowTheRefusalForTheErrorHold)
{
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    comesUp();
    ASSERT_TRUE(result.has_value() && *result);
    serverRefuses();
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(handler->state().value(), VPNState::Error(VPNErrorType::RadiusError));
    // Nothing new to try, so the tunnel is not configured a second time.
    EXPECT_EQ(accel->configures.size(), 1);
    // The error hold of 3 s runs from the refusal on.
    advance(3000 - AppleAccelProtocolHandler::kTeardownPollMs - 1);
    // serverRefuses() has already advanced one poll interval, so the clock stands at 2999 ms after
    // the refusal here, and the next millisecond completes the 3 s.
    EXPECT_EQ(handler->state().value(), VPNState::Error(VPNErrorType::RadiusError));
    advance(1);
    EXPECT_EQ(handler->state().value(), VPNState::Idle);
}

TEST_F(RefusedSignInTest, ADisconnectWhileTheAccountIsFetchedEndsIt)
{
    auto handler = makeHandler();
    startConnect(handler);
    settle();
    comesUp();
    // The refusal line is sent by itself instead of through serverRefuses(), because the status
    // must still be 3 when the user disconnects.
    accel->logger(QStringLiteral("AUTH: Received control message: AUTH_FAILED"));
    settle();
    handler->disconnect();
    accel->setStatus(1);
    settle();
    EXPECT_EQ(handler->state().value(), VPNState::Idle);
    // A count of 1 shows that the disconnect wins over the recovery: no second profile is
    // configured after it.
    EXPECT_EQ(accel->configures.size(), 1);
}

} // namespace
} // namespace tanvex::common::vpn
