/*
 * Drives the IKEv2 handler against a fake profile store, an in-memory keychain and virtual time,
 * so a test decides what the system reports and when. The usual path is to make a handler, launch
 * a connect on the shared scope, advance the clock past the start delay, feed tunnel statuses into
 * the store and then read the handler's state and the stored result. Errors the store should give
 * are set before the connect is launched, and results are read after settling, because the connect
 * advances as the scope's work and the clock do. The last fixture puts the same handler beneath
 * the VPN manager to show how one refusal ends a whole connect.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"
#include "common/features/vpn/handlers/DefaultAccelProtocolHandler.h"
#include "common/features/vpn/manager/VPNManagerImpl.h"
#include "common/features/vpn/testing/VpnFakes.h"
#include "common/features/vpn/testing/VpnTestBed.h"
#include "platform/vpnprofile/tests/FakeVPNProfileManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;
using platform::tunnel::VPNStatus;
using platform::vpnprofile::VPNProfileError;
using platform::vpnprofile::testing::FakeVPNProfileManager;

// How often the handler told that IKEv2 cannot be used here.
class RecordingNotice final : public ProtocolNotice {
public:
    // One notice serves all handlers a fixture makes, so the count runs on across a loop. A test
    // that expects a count per case sets it back to 0 first.
    int told = 0;
    void ikev2Unavailable() override { ++told; }
};

// Holds what outlives a single handler: the store, the keychain, the credentials and the outcome
// of the last connect. Tests that loop over cases make a new handler per case but keep these, so
// they must set or clear whatever the case before left behind.
class DefaultAccelTest : public ::testing::Test {
protected:
    // A launched connect writes to result through this. Cancelling here stops it while the members
    // still exist; result is declared after the scope and would otherwise be destroyed before it.
    ~DefaultAccelTest() override { scope->cancel(); }

    // Gives a new handler over the same store and keychain at each call. The credentials are read
    // from the member when the handler asks for them, so a test can change them up to the connect.
    std::shared_ptr<DefaultAccelProtocolHandler> makeHandler()
    {
        return std::make_shared<DefaultAccelProtocolHandler>(
            nullptr, nullptr, profiles, keychainUtils, QStringLiteral("Tanvex"), *scope,
            [this]() -> Task<std::optional<RadiusCredentials>> { return read(credentials); }, notice);
    }
    // Takes its argument by value so that the coroutine frame holds its own copy. The lambda in
    // makeHandler is no coroutine itself and just hands this task on, so its closure need not live
    // until the task is done.
    static Task<std::optional<RadiusCredentials>> read(std::optional<RadiusCredentials> c) { co_return c; }
    // Lets launched work run on without using up the start delay: the connect test settles first,
    // and the start still comes at the 25th millisecond counted from there.
    void settle() { coroutines::settle(*clock, 3); }
    template <class T>
    T await(Task<T> task)
    {
        return coroutines::runTest(*clock, std::move(task));
    }
    // Launches the connect without waiting for it, so the test can move the clock and the tunnel's
    // status while it is pending. The job has its own copies of the handler and the server, and
    // result stays empty until the connect returns.
    void startConnect(const std::shared_ptr<DefaultAccelProtocolHandler>& handler, QString config)
    {
        ServerModel s = testing::server(QStringLiteral("ike"), QStringLiteral("X"), ServerType::IKEV2);
        // Differs from the names in the configs, so a test can tell the address the tunnel goes to
        // from the identity the server must show.
        s.ip = QStringLiteral("203.0.113.7");
        s.config = std::move(config);
        job = scope->launch([this, handler, s]() -> Task<void> { result = co_await handler->connect(s); });
    }
    // Empty while the connect is pending, after a success, and for an error that carries no such
    // type. Comparing it with a type therefore also proves that the attempt has ended in a
    // failure.
    [[nodiscard]] std::optional<VPNErrorType> failureType() const
    {
        return result && !*result ? vpnErrorType(result->error()) : std::nullopt;
    }
    // Empty for a pending or successful connect as well as for a failure with no local cause, so
    // tests check failureType alongside it.
    [[nodiscard]] std::optional<LocalCause> localCause() const
    {
        return result && !*result ? localCauseOf(result->error()) : std::nullopt;
    }

    testing::IdentityInstalled identity;
    // The order counts: the clock stands before the scope, so virtual time is in place before work
    // can be launched and goes away after the scope does.
    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    std::shared_ptr<FakeVPNProfileManager> profiles = std::make_shared<FakeVPNProfileManager>();
    std::shared_ptr<platform::InMemoryKeychain> keychain = std::make_shared<platform::InMemoryKeychain>();
    // Works on the same keychain the tests look into, so they can check which items a connect has
    // left there.
    std::shared_ptr<accel::KeychainUtils> keychainUtils =
        std::make_shared<accel::KeychainUtils>(keychain, QStringLiteral("com.corvane.pyrelle"));
    std::optional<RadiusCredentials> credentials =
        RadiusCredentials{QStringLiteral("radius-login"), QStringLiteral("radius-pass")};
    std::shared_ptr<RecordingNotice> notice = std::make_shared<RecordingNotice>();
    // Has two levels: the outer is empty until the connect returns, the inner holds success or the
    // error. Loops reset it before each case, or an attempt that never ended would pass on the
    // outcome of the one before.
    std::optional<Result<void>> result;
    coroutines::Job job;
};

TEST_F(DefaultAccelTest, StartsFromTheSystemStatus)
{
    // A handler made while a tunnel is going down starts as Idle, because it has not seen that
    // tunnel connected. One that has seen it keeps showing Connected, as a later test checks.
    const std::pair<VPNStatus, VPNState> cases[] = {{VPNStatus::invalid, VPNState::Idle},
                                                    {VPNStatus::disconnected, VPNState::Idle},
                                                    {VPNStatus::disconnecting, VPNState::Idle},
                                                    {VPNStatus::connecting, VPNState::Connecting},
                                                    {VPNStatus::reasserting, VPNState::Connecting},
                                                    {VPNStatus::connected, VPNState::Connected}};
    for (const auto& [status, state] : cases) {
        profiles->setStatus(status);
        EXPECT_EQ(makeHandler()->state().value(), state);
    }
    // The loop tests the status found at construction; this handler is made while the store still
    // says connected, and must follow a change that comes afterwards.
    auto handler = makeHandler();
    profiles->setStatus(VPNStatus::connecting);
    EXPECT_EQ(handler->state().value(), VPNState::Connecting);
}

TEST_F(DefaultAccelTest, ConnectSavesTheProfileAndSucceedsWhenConnected)
{
    auto handler = makeHandler();
    startConnect(handler, QStringLiteral(R"({"server":"vpn.example.net"})"));
    settle();
    ASSERT_EQ(profiles->saveAttempts().size(), 1u);
    const auto& saved = profiles->saveAttempts()[0];
    ASSERT_TRUE(saved.protocolConfiguration && saved.protocolConfiguration->ikev2);
    const auto& ike = *saved.protocolConfiguration->ikev2;
    // The address comes from the server's ip and the remote identifier from the "server" member of
    // its config, so the two may differ as they do here.
    EXPECT_EQ(ike.serverAddress, QStringLiteral("203.0.113.7"));
    EXPECT_EQ(ike.remoteIdentifier, QStringLiteral("vpn.example.net"));
    EXPECT_EQ(ike.username, QStringLiteral("radius-login"));
    EXPECT_TRUE(ike.useExtendedAuthentication);
    EXPECT_TRUE(saved.enabled);
    EXPECT_EQ(saved.localizedDescription, QStringLiteral("Tanvex"));
    // The profile carries a reference in place of the password. Resolved, it gives the pair of
    // names under which the keychain returns the password itself.
    ASSERT_TRUE(ike.passwordReference);
    const auto item = accel::KeychainUtils::resolveRef(*ike.passwordReference);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->second, QStringLiteral("radiusPassword"));
    EXPECT_EQ(await(keychain->read(item->first, item->second)).value(), QByteArray("radius-pass"));

    // The profile is saved by now, but the start waits for the delay: 24 ms leave it pending, and
    // one more makes 25 and brings exactly one start.
    EXPECT_EQ(profiles->starts(), 0);
    clock->advanceBy(24);
    EXPECT_EQ(profiles->starts(), 0);
    clock->advanceBy(1);
    settle();
    EXPECT_EQ(profiles->starts(), 1);
    profiles->setStatus(VPNStatus::connecting);
    settle();
    // An accepted start is not yet a success. The connect stays pending through connecting and
    // returns when the store reports connected.
    EXPECT_FALSE(result);
    profiles->setStatus(VPNStatus::connected);
    settle();
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
}

TEST_F(DefaultAccelTest, ATunnelThatFallsBackToIdleFailsAtOnce)
{
    auto handler = makeHandler();
    startConnect(handler, QStringLiteral(R"({"server":"a"})"));
    clock->advanceBy(25);
    settle();
    // Both changes come without settling in between, so the connect must not miss a tunnel that
    // was up for a moment only. No more time is passed either: the failure does not wait for a
    // timeout.
    profiles->setStatus(VPNStatus::connecting);
    profiles->setStatus(VPNStatus::disconnected);
    settle();
    EXPECT_EQ(failureType(), VPNErrorType::FailedConnection);
    // This failure is told by the connect's result, so the state is plain Idle. The Error state
    // belongs to a tunnel that was connected and got lost with no connect pending.
    EXPECT_EQ(handler->state().value(), VPNState::Idle);
}

// A connected tunnel whose server went away: "Connecting..." while charon connects again; back to
// Connected when it is up again; a failed connect's error when charon gives up; and Idle when the
// user stops it meanwhile. The next connect starts afresh.
TEST_F(DefaultAccelTest, ATunnelConnectingAgainEndsConnectedOrAsAFailedConnect)
{
    auto handler = makeHandler();
    profiles->setStatus(VPNStatus::connected);
    profiles->setStatus(VPNStatus::reasserting);
    EXPECT_EQ(handler->state().value(), VPNState::Connecting);
    profiles->setStatus(VPNStatus::connected);
    EXPECT_EQ(handler->state().value(), VPNState::Connected);
    // The step through disconnecting is what marks the end as wanted. Reasserting, disconnecting,
    // disconnected ends as Idle, while the next round goes from reasserting straight to
    // disconnected and ends as an error.
    profiles->setStatus(VPNStatus::reasserting);
    profiles->setStatus(VPNStatus::disconnecting);
    profiles->setStatus(VPNStatus::disconnected);
    EXPECT_EQ(handler->state().value(), VPNState::Idle) << "stopped by the user";
    profiles->setStatus(VPNStatus::connected);
    profiles->setStatus(VPNStatus::reasserting);
    profiles->setStatus(VPNStatus::disconnected);
    EXPECT_EQ(handler->state().value(), VPNState::Error(VPNErrorType::FailedConnection));

    startConnect(handler, QStringLiteral(R"({"server":"vpn.example.net"})"));
    settle();
    // The error of the lost tunnel is cleared when the new connect begins, before its start delay
    // has passed and before the store reports anything.
    EXPECT_EQ(handler->state().value(), VPNState::Idle);
    clock->advanceBy(25);
    settle();
    profiles->setStatus(VPNStatus::connecting);
    profiles->setStatus(VPNStatus::connected);
    settle();
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
}

// A connected tunnel that the helper is taking down is not down yet (charon may take long to let go
// of it): it shows as connected until the helper says it is down. One on its way up or connecting
// again is no protected tunnel while it goes.
TEST_F(DefaultAccelTest, ATunnelBeingTakenDownShowsAsConnectedUntilItIsDown)
{
    const struct {
        VPNStatus from;
        VPNState meanwhile;
    } cases[] = {{VPNStatus::connected, VPNState::Connected},
                 {VPNStatus::connecting, VPNState::Idle},
                 {VPNStatus::reasserting, VPNState::Idle},
                 {VPNStatus::disconnected, VPNState::Idle}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        // The store is shared by the cases, so it is put back first. The new handler then begins
        // at Idle and learns the case's status as a change, not as the status it was made with.
        profiles->setStatus(VPNStatus::disconnected);
        auto handler = makeHandler();
        profiles->setStatus(c.from);
        profiles->setStatus(VPNStatus::disconnecting);
        EXPECT_EQ(handler->state().value(), c.meanwhile);
        profiles->setStatus(VPNStatus::disconnected);
        EXPECT_EQ(handler->state().value(), VPNState::Idle);
    }
}

// A tunnel connecting again that ends after the profile store told why (its server no longer
// answered, charon stopped) is told by that notice, not as a failed connect; the next that ends
// without a word is one again.
TEST_F(DefaultAccelTest, ATunnelWhoseEndWasToldEndsIdle)
{
    using Store = platform::tunnel::TunnelNotice;
    auto handler = makeHandler();
    for (const Store told : {Store::ServerNotAnswering, Store::CharonStopped}) {
        profiles->setStatus(VPNStatus::connected);
        profiles->setStatus(VPNStatus::reasserting);
        profiles->tell(told);
        // The notice must have arrived before the tunnel goes down, since its coming first is what
        // turns the end into Idle.
        settle();
        profiles->setStatus(VPNStatus::disconnected);
        EXPECT_EQ(handler->state().value(), VPNState::Idle);
    }
    // The handler is still the one from the loop, so a mark left over from the last notice would
    // show here as Idle in place of the error.
    profiles->setStatus(VPNStatus::connected);
    profiles->setStatus(VPNStatus::reasserting);
    profiles->setStatus(VPNStatus::disconnected);
    EXPECT_EQ(handler->state().value(), VPNState::Error(VPNErrorType::FailedConnection));
}

// The name also becomes the last part of the test's name, so it must be unique in the list and
// made of letters and digits.
struct RemoteCase {
    const char* name;
    const char* config;
    std::optional<QString> remote; // none: IncompleteConfig
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RemoteCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RemoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class RemoteIdentifierTest : public DefaultAccelTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteIdentifierTest, ComesFromTheServerMember)
{
    auto handler = makeHandler();
    startConnect(handler, QString::fromUtf8(GetParam().config));
    settle();
    if (!GetParam().remote) {
        // The config is judged before the store is asked to save, so a refused identity leaves no
        // profile behind. No start delay has to pass for this failure.
        EXPECT_EQ(failureType(), VPNErrorType::IncompleteConfig);
        EXPECT_TRUE(profiles->saveAttempts().empty());
        return;
    }
    ASSERT_EQ(profiles->saveAttempts().size(), 1u);
    EXPECT_EQ(profiles->saveAttempts()[0].protocolConfiguration->ikev2->remoteIdentifier, *GetParam().remote);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteIdentifierTest,
                         ::testing::Values(RemoteCase{"String", R"({"server":"host"})", QStringLiteral("host")},
                                           RemoteCase{"Number", R"({"server":5})", QStringLiteral("5")},
                                           RemoteCase{"Null", R"({"server":null})", QStringLiteral("null")},
                                           RemoteCase{"Object", R"({"server":{}})", std::nullopt},
                                           RemoteCase{"Missing", R"({"other":1})", std::nullopt},
                                           RemoteCase{"NotJson", "remote host", std::nullopt},
                                           // Identities that name no server in particular.
                                           RemoteCase{"Empty", R"({"server":""})", std::nullopt},
                                           RemoteCase{"Blank", R"({"server":"  "})", std::nullopt},
                                           RemoteCase{"Any", R"({"server":"%any"})", std::nullopt},
                                           RemoteCase{"AnyIpv6", R"({"server":"%any6"})", std::nullopt},
                                           RemoteCase{"Star", R"({"server":"*"})", std::nullopt},
                                           RemoteCase{"Pattern", R"({"server":"*.tanvex.test"})", std::nullopt},
                                           RemoteCase{"UnspecifiedAddress", R"({"server":"0.0.0.0"})", std::nullopt},
                                           RemoteCase{"UnspecifiedIpv6", R"({"server":"::"})", std::nullopt},
                                           RemoteCase{"Address", R"({"server":"192.0.2.7"})",
                                                      QStringLiteral("192.0.2.7")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Having no credentials is no failure at this point: the profile is still saved, but without IKEv2
// settings, and no password is put into the keychain.
TEST_F(DefaultAccelTest, WithoutAnAccountAPlainProfileIsSaved)
{
    credentials.reset();
    auto handler = makeHandler();
    startConnect(handler, QStringLiteral(R"({"server":"a"})"));
    settle();
    ASSERT_EQ(profiles->saveAttempts().size(), 1u);
    EXPECT_FALSE(profiles->saveAttempts()[0].protocolConfiguration->ikev2);
    EXPECT_EQ(keychain->size(), 0u);
}

// With save set, the code is the one the store refuses the save with; otherwise the save goes
// through and the start is refused with it.
struct CodeCase {
    bool save;
    std::int64_t code;
    VPNErrorType type;
};

TEST_F(DefaultAccelTest, RefusalsMapToCauses)
{
    // The meaning of a code depends on the step: 5 is a denied permission when saving but a failed
    // connection when starting. Codes 1 and 2 mean the same in both.
    const CodeCase cases[] = {{true, 5, VPNErrorType::PermissionDenied},     {true, 1, VPNErrorType::IncompleteConfig},
                              {true, 2, VPNErrorType::ProfileCreationError}, {true, 3, VPNErrorType::FailedConnection},
                              {false, 5, VPNErrorType::FailedConnection},    {false, 1, VPNErrorType::IncompleteConfig},
                              {false, 2, VPNErrorType::ProfileCreationError}};
    for (const auto& c : cases) {
        // Sets one error and clears the other in each round, so a save error from an earlier case
        // cannot stop an attempt that is meant to reach the start.
        profiles->setSaveError(c.save ? std::optional<VPNProfileError>(VPNProfileError{c.code, {}}) : std::nullopt);
        profiles->setStartError(c.save ? std::nullopt : std::optional<VPNProfileError>(VPNProfileError{c.code, {}}));
        result.reset();
        auto handler = makeHandler();
        startConnect(handler, QStringLiteral(R"({"server":"a"})"));
        clock->advanceBy(25);
        settle();
        EXPECT_EQ(failureType(), c.type) << (c.save ? "save " : "start ") << c.code;
    }
    EXPECT_EQ(keychain->size(), 1u); // one item, replaced by each connect
}

// An operation the helper could not be reached for (it does not run, or went while it was asked)
// fails the attempt as this computer's, whatever the server: a denied permission, as the OpenVPN
// handler tells a helper that gives no answer. The same operation refused by a helper that answers
// fails as before.
TEST_F(DefaultAccelTest, AnOperationTheHelperCouldNotBeReachedForFailsAsThisComputers)
{
    using platform::vpnprofile::VPNProfileErrorCause;
    // The steps of a connect that ask the store for something, in the order they are listed; each
    // is made to fail alone.
    enum class Step { Load, Save, Start };
    const struct {
        const char* name;
        Step step;
        std::int64_t code;
        VPNErrorType answered; // when a helper that answers refused it with the same code
    } cases[] = {
        {"load", Step::Load, 5, VPNErrorType::FailedConnection},
        {"save", Step::Save, 5, VPNErrorType::PermissionDenied},
        {"start", Step::Start, 3, VPNErrorType::FailedConnection},
    };
    for (const auto& c : cases) {
        for (const bool reached : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reached ? ", refused by the helper" : ", helper not reached"));
            // Code and text are the same in both runs and just the cause differs, so the outcome
            // must follow from the cause. For the save with code 5 both runs end as
            // PermissionDenied, and the local cause alone tells them apart.
            const std::optional<VPNProfileError> error =
                VPNProfileError{c.code, QStringLiteral("no packet-tunnel helper runs at /run/x/tunnel.sock"),
                                reached ? VPNProfileErrorCause::none : VPNProfileErrorCause::helperUnreachable};
            profiles->setLoadError(c.step == Step::Load ? error : std::nullopt);
            profiles->setSaveError(c.step == Step::Save ? error : std::nullopt);
            profiles->setStartError(c.step == Step::Start ? error : std::nullopt);
            result.reset();
            auto handler = makeHandler();
            startConnect(handler, QStringLiteral(R"({"server":"a"})"));
            clock->advanceBy(25);
            settle();
            EXPECT_EQ(failureType(), reached ? c.answered : VPNErrorType::PermissionDenied);
            EXPECT_EQ(localCause(), reached ? std::nullopt : std::optional(LocalCause::HelperUnreachable));
            // An unreachable helper says nothing about IKEv2 itself, so the notice for missing
            // IKEv2 stays silent here.
            EXPECT_EQ(notice->told, 0);
        }
    }
}

// A start the helper refuses because it has no IKEv2 here (strongSwan's charon is not available to
// it, or does not answer) is told, and fails the attempt as this computer's: no IKEv2 server can be
// reached now. A start refused for another reason is neither. What it is refused for is told by the
// refusal's cause, whatever its words.
TEST_F(DefaultAccelTest, AStartRefusedForWantOfIkev2IsTold)
{
    using platform::vpnprofile::VPNProfileErrorCause;
    // The first and third texts open with the same words but have different causes, and only the
    // first is told. Matching on the text would get one of them wrong.
    const struct {
        const char* why;
        VPNProfileErrorCause cause;
        bool told;
    } cases[] = {
        {"strongSwan (charon) is not available: there is no VICI socket at /var/run/charon.vici; install ...",
         VPNProfileErrorCause::ikev2Unavailable, true},
        {"charon went away", VPNProfileErrorCause::ikev2Unavailable, true},
        {"strongSwan (charon) is not available at /var/run/charon.vici: Connection refused", VPNProfileErrorCause::none,
         false},
        {"the IKEv2 connection is already running", VPNProfileErrorCause::none, false},
        {"no trusted authority could be read from /etc/ssl/certs/ca-certificates.crt", VPNProfileErrorCause::none,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        notice->told = 0;
        profiles->setStartError(VPNProfileError{3, QString::fromUtf8(c.why), c.cause});
        result.reset();
        auto handler = makeHandler();
        startConnect(handler, QStringLiteral(R"({"server":"a"})"));
        clock->advanceBy(25);
        settle();
        // The type is the same for each of these refusals, so a caller that needs to know whether
        // other servers are worth trying has to look at the local cause.
        EXPECT_EQ(failureType(), VPNErrorType::FailedConnection);
        EXPECT_EQ(localCause(), c.told ? std::optional(LocalCause::CharonUnavailable) : std::nullopt);
        EXPECT_EQ(notice->told, c.told ? 1 : 0);
    }
}

// What the profile store tells about the connection (from any thread) reaches the handler's
// collectors on the main thread, each as the feature's notice; the connection's state stays as it
// is. A handler that is gone hears no more.
TEST_F(DefaultAccelTest, TheProfileStoresNoticesArePassedOn)
{
    using Store = platform::tunnel::TunnelNotice;
    profiles->setStatus(VPNStatus::connected);
    auto handler = makeHandler();
    QList<TunnelNotice> heard;
    // Collecting does not end by itself. It runs in a job on the scope and holds its own reference
    // to the handler until the scope is cancelled.
    scope->launch([handler, &heard]() -> Task<void> {
        co_await handler->notices().collect([&heard](const TunnelNotice& n) { heard.append(n); });
    });
    // Lets the collector begin listening before the first notice is given.
    settle();
    profiles->tell(Store::NameServersNotSet);
    // The thread is joined at once, so the notice comes from another thread while its place in the
    // expected order stays fixed.
    std::thread([this] { profiles->tell(Store::Ipv6NotBlocked); }).join();
    settle();
    // Three notices in a row without settling: each must arrive, in this order, and none may
    // replace the one before.
    profiles->tell(Store::HelperStopped);
    profiles->tell(Store::CharonStopped);
    profiles->tell(Store::ServerNotAnswering);
    settle();
    EXPECT_EQ(heard, (QList{TunnelNotice::NameServersNotSet, TunnelNotice::Ipv6NotBlocked, TunnelNotice::HelperStopped,
                            TunnelNotice::CharonStopped, TunnelNotice::ServerNotAnswering}));
    EXPECT_EQ(handler->state().value(), VPNState::Connected);

    // The collecting job still holds the handler, so it has to go first. Only then does the reset
    // drop the last reference, and the handler's end removes its observer from the store.
    scope->cancel();
    handler.reset();
    EXPECT_EQ(profiles->noticeObservers(), 0U);
}

// The handler under the VPN manager's connect, over ten IKEv2 servers.
class DefaultAccelConnectTest : public testing::VpnVirtualTimeTest {
protected:
    // Builds the chain from the bottom up: the handler, the connection manager that gives it the
    // Default group, then the VPN manager on top. The servers are filled in first, with the first
    // of them as the current one.
    DefaultAccelConnectTest()
    {
        for (int i = 0; i < VPNManagerImpl::kSessionServers; ++i) {
            ServerModel s = testing::server(QStringLiteral("ike-%1").arg(i), QStringLiteral("X"), ServerType::IKEV2);
            s.ip = QStringLiteral("203.0.113.%1").arg(i + 1);
            s.config = QStringLiteral(R"({"server":"vpn%1.example.net"})").arg(i);
            servers->catalogue.append(s);
        }
        servers->current->value.setValue(servers->catalogue.first());
        // The credentials lambda captures nothing, so it can be a coroutine itself without
        // depending on how long its closure lives.
        handler = std::make_shared<DefaultAccelProtocolHandler>(
            nullptr, nullptr, profiles,
            std::make_shared<accel::KeychainUtils>(std::make_shared<platform::InMemoryKeychain>(),
                                                   QStringLiteral("com.corvane.pyrelle")),
            QStringLiteral("Tanvex"), *scope,
            []() -> Task<std::optional<RadiusCredentials>> {
                co_return RadiusCredentials{QStringLiteral("radius-login"), QStringLiteral("radius-pass")};
            },
            notice);
        auto connection =
            std::make_shared<VPNConnectionManagerImpl>(VPNConnectionManagerImpl::Providers{{ServerTypeGroup::Default,
                                                                                            handler}},
                                                       *scope);
        // The manager takes the tracker and the tracker takes the manager, so the tracker is made
        // on first use. The lambda dereferences manager, which is null until the next statement,
        // and so must not run before that.
        auto tracker = std::make_shared<VPNConnectionTracker::Lazy>(
            [this]() { return std::make_shared<VPNConnectionTracker>(store, *manager, analytics, servers, *scope); });
        manager =
            std::make_shared<VPNManagerImpl>(nullptr, std::make_shared<testing::FakeNetworkGate>(),
                                             std::make_shared<account::testing::FakeAccountRepository>(), servers,
                                             connection, tracker, store,
                                             std::make_shared<VPNLogger>(store, userActions, analytics, *scope),
                                             std::make_shared<testing::ValueProperty<bool>>(true), nullptr, *scope);
    }

    std::shared_ptr<FakeVPNProfileManager> profiles = std::make_shared<FakeVPNProfileManager>();
    std::shared_ptr<RecordingNotice> notice = std::make_shared<RecordingNotice>();
    std::shared_ptr<testing::FakeServersRepository> servers = std::make_shared<testing::FakeServersRepository>();
    std::shared_ptr<DefaultAccelProtocolHandler> handler;
    std::shared_ptr<VPNManagerImpl> manager;
};

// A connect while strongSwan's charon is stopped (the helper refuses the start for want of it): the
// first server's start is refused, the user is told once, and no other server is tried, so the
// connect fails at once; once charon is back, the next connect goes through.
TEST_F(DefaultAccelConnectTest, AConnectWhileCharonIsStoppedTellsOnceAndTriesNoOtherServer)
{
    profiles->setStartError(
        VPNProfileError{3,
                        QStringLiteral(
                            "strongSwan (charon) is not available: there is no VICI socket at /var/run/charon.vici"),
                        platform::vpnprofile::VPNProfileErrorCause::ikev2Unavailable});
    manager->connect();
    // Exactly the start delay, so the refusal and the error it leads to are seen before any later
    // time has passed.
    advance(DefaultAccelProtocolHandler::kStartDelayMs);
    EXPECT_EQ(profiles->starts(), 1);
    EXPECT_EQ(notice->told, 1);
    EXPECT_EQ(manager->state().value(), VPNState::Error(VPNErrorType::FailedConnection));
    // Long enough for every server to have had a full attempt, so a count that is still 1 proves
    // the others were skipped and not merely late. The manager's error gives way to Idle within
    // this time.
    advance(VPNManagerImpl::kAttemptMs * VPNManagerImpl::kSessionServers);
    EXPECT_EQ(profiles->starts(), 1) << "another server was tried";
    EXPECT_EQ(profiles->saveAttempts().size(), 1u);
    EXPECT_EQ(notice->told, 1);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);

    profiles->setStartError(std::nullopt);
    manager->connect();
    advance(DefaultAccelProtocolHandler::kStartDelayMs);
    // The counters run on from the refused connect: 2 starts are one new one, and a notice count
    // still at 1 below means the second connect told nothing.
    ASSERT_EQ(profiles->starts(), 2);
    profiles->setStatus(VPNStatus::connecting);
    profiles->setStatus(VPNStatus::connected);
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    EXPECT_EQ(notice->told, 1);
}

TEST_F(DefaultAccelTest, ResetRemovesTheProfileEvenWhenTheRemovalFails)
{
    auto handler = makeHandler();
    profiles->setRemoveError(VPNProfileError{5, QStringLiteral("denied")});
    // Counted after the handler is made, so that loads before the reset do not matter and the
    // difference of 2 belongs to the reset alone.
    const int loads = profiles->loads();
    // Returns normally although the removal is refused: the store's error does not come out of the
    // reset.
    await(handler->reset());
    EXPECT_EQ(profiles->removes(), 1);
    EXPECT_EQ(profiles->loads(), loads + 2);
    // The handler stays usable after the failed removal and passes the stop on. The total of 1
    // also shows that the reset asked for no stop of its own.
    handler->disconnect();
    EXPECT_EQ(profiles->stops(), 1);
}

} // namespace
} // namespace tanvex::common::vpn
