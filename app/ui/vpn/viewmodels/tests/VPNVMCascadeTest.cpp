// The connect screen over the real VPN manager and connection manager, with a scripted protocol
// handler, on the virtual clock: what the screen shows, and when, while a connect request whose
// every server fails runs its cascade, holds the error and returns to Idle.

#include "app/images/AppImageData.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/vpn/viewmodels/tests/VPNVMFixture.h"
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"
#include "common/features/vpn/manager/VPNManagerImpl.h"
#include "common/presentation/platform/MacOSPermissionManager.h"
#include "platform/sysext/SystemExtensionManager.h"
#include "platform/tunnel/tests/FakeHelper.h"

#include <QTemporaryDir>

namespace tanvex::app::ui::vpn {
namespace {

using common::vpn::VPNErrorType;
using common::vpn::VPNState;
using common::vpn::testing::ScriptedHandler;

// One picture of the screen: its connection state, the connect button's text, the state art and
// the bubble's text, with the virtual time it appeared at.
struct Shown {
    qint64 at = 0;
    VPNState state;
    common::text::TextData button;
    common::images::ImageData art;
    std::optional<common::text::TextData> bubble;
};

std::optional<common::text::TextData> bubbleText(const VPNUIState& s)
{
    if (!s.bubble) {
        return std::nullopt;
    }
    if (const auto* message = s.bubble->as<VPNUIState::Bubble::Message>()) {
        return message->text;
    }
    return std::nullopt;
}

class VPNVMCascadeTest : public testing::VPNVMTest {
protected:
    VPNVMCascadeTest()
    {
        using common::servers::ServerTypeGroup;
        catalogue->catalogue = {common::vpn::testing::server(QStringLiteral("a"), QStringLiteral("X")),
                                common::vpn::testing::server(QStringLiteral("b"), QStringLiteral("X")),
                                common::vpn::testing::server(QStringLiteral("c"), QStringLiteral("X"))};
        catalogue->current->value.setValue(catalogue->catalogue.first());
        switchAllowed->value.setValue(false);
        connection = std::make_shared<common::vpn::VPNConnectionManagerImpl>(
            common::vpn::VPNConnectionManagerImpl::Providers{{ServerTypeGroup::OpenVpn, handler}}, *scope);
        manager = std::make_shared<common::vpn::VPNManagerImpl>(nullptr, gate, accounts, catalogue, connection,
                                                                cascadeTracker, store, logger, switchAllowed,
                                                                permission, *scope);
    }
    ~VPNVMCascadeTest() override { vm.reset(); }

    // The screen over the real manager, signed in, settled; every change it shows is recorded.
    void open()
    {
        signIn();
        identity = std::make_shared<testing::ScreenIdentity>(false);
        VPNVMImpl::Collaborators c{config,       userActions, locale,   routes.navigator, accounts,    countries,
                                   catalogue,    manager,     remote,   cascadeTracker,   appUtils,    signUp,
                                   emailSupport, chatSupport, websites, appInfo,          appSettings, permissions,
                                   menu,         identity,    snackBars};
        vm = std::make_unique<VPNVMImpl>(std::make_shared<const navigation::VPNArgs>(VPNState::Idle,
                                                                                     servers::ServerOptionItem::optimal(
                                                                                         false),
                                                                                     std::nullopt, std::nullopt, true),
                                         context, std::move(c));
        QObject::connect(vm.get(), &VPNVM::stateChanged, [this] { record(); });
        advance(1000); // the screen's observers start half a second after it opened
        record();
        shown.clear();
        started = clock->monotonicMs();
    }

    void record()
    {
        const VPNUIState s = vm->stateValue();
        Shown now{clock->monotonicMs() - started, s.state, s.buttonText(), s.stateImage(), bubbleText(s)};
        if (!shown.empty()) {
            const Shown& last = shown.back();
            if (last.state == now.state && last.button == now.button && last.art == now.art &&
                last.bubble == now.bubble) {
                return;
            }
        }
        shown.push_back(std::move(now));
    }

    // Lets `ms` of virtual time pass in steps of 100 ms, so what the screen shows carries the time
    // (to the step) it appeared at.
    void runFor(qint64 ms)
    {
        for (qint64 passed = 0; passed < ms; passed += 100) {
            advance(100);
        }
    }

    // The screen's connection states, each with the time it first appeared.
    [[nodiscard]] std::vector<std::pair<qint64, VPNState>> states() const
    {
        std::vector<std::pair<qint64, VPNState>> out;
        for (const Shown& s : shown) {
            if (out.empty() || !(out.back().second == s.state)) {
                out.emplace_back(s.at, s.state);
            }
        }
        return out;
    }

    // Everything the screen showed while it showed `state`.
    [[nodiscard]] std::vector<Shown> shownWhile(const VPNState& state) const
    {
        std::vector<Shown> out;
        std::copy_if(shown.begin(), shown.end(), std::back_inserter(out),
                     [&](const Shown& s) { return s.state == state; });
        return out;
    }

    std::shared_ptr<ScriptedHandler> handler =
        std::make_shared<ScriptedHandler>(common::servers::ServerTypeGroup::OpenVpn);
    std::shared_ptr<common::vpn::testing::FakeServersRepository> catalogue =
        std::make_shared<common::vpn::testing::FakeServersRepository>();
    std::shared_ptr<common::vpn::testing::ValueProperty<bool>> switchAllowed =
        std::make_shared<common::vpn::testing::ValueProperty<bool>>(false);
    std::shared_ptr<common::vpn::testing::FakeNetworkGate> gate =
        std::make_shared<common::vpn::testing::FakeNetworkGate>();
    std::shared_ptr<common::vpn::VPNLogger> logger =
        std::make_shared<common::vpn::VPNLogger>(store, userActions, analytics, *scope);
    std::shared_ptr<common::vpn::VPNConnectionManagerImpl> connection;
    std::shared_ptr<common::vpn::VPNManagerImpl> manager;
    std::shared_ptr<common::vpn::VPNConnectionTracker::Lazy> cascadeTracker =
        std::make_shared<common::vpn::VPNConnectionTracker::Lazy>([this] {
            return std::make_shared<common::vpn::VPNConnectionTracker>(store, *manager, analytics, catalogue, *scope);
        });
    // What the screen asks whether the helper answers (the fake's answer unless a test sets another).
    std::shared_ptr<common::utils::PlatformPermissionManager> permissions = permission;
    std::vector<Shown> shown;
    qint64 started = 0;
};

struct FailingCascade {
    const char* name;
    ScriptedHandler::Behaviour attempt; // what every attempt does
    VPNErrorType cause; // the error the screen shows
    qint64 errorAt; // when the last server has failed
    AppString bubble;
};

class FailingCascadeTest : public VPNVMCascadeTest, public ::testing::WithParamInterface<FailingCascade> {};

// Every server of the session list fails: the screen shows Connecting until the last one has
// failed, then the error (its picture, the button's text for an error, the error bubble) for
// exactly the error hold, then Idle with the Connect button. Nothing else comes in between.
TEST_P(FailingCascadeTest, ShowsConnectingThenTheErrorForItsHoldThenIdle)
{
    const FailingCascade& c = GetParam();
    handler->script = {c.attempt};
    open();
    vm->sendAction(MainAction::MainClick{});
    runFor(c.errorAt + 10000);

    const VPNState error = VPNState::Error(c.cause);
    const qint64 hold = common::utils::identity().vpnErrorHold().count();
    ASSERT_EQ(hold, 3000);
    // The press shows Connecting at once, also when every attempt is refused in the same instant.
    std::vector<std::pair<qint64, VPNState>> expected;
    expected.emplace_back(0, VPNState::Connecting);
    expected.emplace_back(c.errorAt, error);
    expected.emplace_back(c.errorAt + hold, VPNState::Idle);
    EXPECT_EQ(states(), expected);
    EXPECT_EQ(handler->connects, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    for (const Shown& s : shownWhile(VPNState::Connecting)) {
        EXPECT_EQ(s.button, textData(AppString::button_status_connecting));
        EXPECT_EQ(s.art, common::images::ImageData(imageData(AppFiles::ic_status_idle)));
    }
    const std::vector<Shown> failed = shownWhile(error);
    ASSERT_FALSE(failed.empty());
    for (const Shown& s : failed) {
        EXPECT_EQ(s.button, textData(AppString::button_status_invalid)) << "the button's text for an error";
        EXPECT_EQ(s.art, common::images::ImageData(imageData(AppFiles::ic_status_error)));
    }
    // The error bubble comes with the error, 0.3 s later when another bubble was showing.
    const auto bubbled =
        std::find_if(failed.begin(), failed.end(), [&](const Shown& s) { return s.bubble == textData(c.bubble); });
    ASSERT_NE(bubbled, failed.end()) << "no error bubble while the error showed";
    EXPECT_LE(bubbled->at - c.errorAt, 300);
    const Shown& after = shown.back();
    EXPECT_EQ(after.state, VPNState::Idle);
    EXPECT_EQ(after.button, textData(AppString::button_status_disconnected));
    EXPECT_EQ(after.art, common::images::ImageData(imageData(AppFiles::ic_status_idle)));
}

INSTANTIATE_TEST_SUITE_P(
    Cascades, FailingCascadeTest,
    ::testing::Values(
        // No server answers: each attempt ends at its 13 s limit.
        FailingCascade{"ByTimeOut", ScriptedHandler::hang(), VPNErrorType::ConnectionTimeout,
                       3 * common::vpn::VPNManagerImpl::kAttemptMs, AppString::main_message_state_error},
        // Each server refuses at once.
        FailingCascade{"ByRefusal", ScriptedHandler::fail(VPNErrorType::OpenVPNConnectionFailure),
                       VPNErrorType::OpenVPNConnectionFailure, 0, AppString::main_message_state_error},
        FailingCascade{"ByPermissionDenial", ScriptedHandler::fail(VPNErrorType::PermissionDenied),
                       VPNErrorType::PermissionDenied, 0, AppString::main_message_state_error_permission},
        // The helper cannot store any server's profile (its state folder is full).
        FailingCascade{"ByAProfileTheHelperCannotStore", ScriptedHandler::fail(VPNErrorType::ProfileCreationError),
                       VPNErrorType::ProfileCreationError, 0, AppString::main_message_state_error_setup},
        // Every server refuses the account's VPN sign-in.
        FailingCascade{"ByARefusedSignIn", ScriptedHandler::fail(VPNErrorType::RadiusError), VPNErrorType::RadiusError,
                       0, AppString::main_message_state_error_sign_in}),
    [](const ::testing::TestParamInfo<FailingCascade>& info) { return std::string(info.param.name); });

// Pressing the button while the error is held ends the hold at once (the button then reads
// "Disconnecting..." and disconnects), and a new press connects again.
TEST_F(VPNVMCascadeTest, APressDuringTheErrorHoldEndsItAndTheNextPressConnectsAgain)
{
    handler->script = {ScriptedHandler::fail(VPNErrorType::OpenVPNConnectionFailure)};
    open();
    vm->sendAction(MainAction::MainClick{});
    advance(1000);
    ASSERT_TRUE(vm->stateValue().state.isError());
    vm->sendAction(MainAction::MainClick{});
    advance(0);
    EXPECT_EQ(vm->stateValue().state, VPNState::Idle);
    advance(1000);
    handler->script = {ScriptedHandler::connectsAtOnce()};
    vm->sendAction(MainAction::MainClick{});
    advance(1000);
    EXPECT_EQ(vm->stateValue().state, VPNState::Connected);
}

// A Disconnect of a connected tunnel whose handler keeps it up after the stop: the screen shows it
// is disconnecting (Connected, "Disconnecting...") until the handler says it is down, and never
// "Connect" before. When the manager's wait is over first, the button is a Disconnect button again
// and the bubble says the tunnel was not disconnected (an OpenVPN server: the helper's words); the
// screen says Idle by itself once the handler goes down.
struct SlowStop {
    const char* name;
    qint64 downAt; // when the handler says the tunnel is down, after the press
    std::optional<AppString> told; // the bubble once the wait is over
};

void PrintTo(const SlowStop& c, std::ostream* os)
{
    *os << c.name;
}

class VPNVMSlowStopTest : public VPNVMCascadeTest, public ::testing::WithParamInterface<SlowStop> {};

TEST_P(VPNVMSlowStopTest, ShowsDisconnectingUntilTheTunnelIsDownOrTheWaitIsOver)
{
    const SlowStop& c = GetParam();
    constexpr qint64 wait = common::vpn::VPNManagerImpl::kDisconnectWaitMs;
    handler->script = {ScriptedHandler::connectsAtOnce()};
    open();
    vm->sendAction(MainAction::MainClick{});
    runFor(5000);
    ASSERT_EQ(vm->stateValue().state, VPNState::Connected);
    handler->stopsAtOnce = false;
    shown.clear();
    started = clock->monotonicMs();
    vm->sendAction(MainAction::MainClick{});
    runFor(std::min(c.downAt, wait) - 100);
    EXPECT_EQ(handler->disconnects, 1);
    ASSERT_FALSE(shown.empty());
    for (const Shown& s : shown) {
        EXPECT_EQ(s.state, VPNState::Connected) << "at " << s.at;
        EXPECT_EQ(s.button, textData(AppString::button_status_invalid)) << "at " << s.at;
    }
    runFor(c.downAt - clock->monotonicMs() + started);
    if (c.told) {
        EXPECT_EQ(vm->stateValue().state, VPNState::Connected);
        EXPECT_FALSE(vm->stateValue().disconnecting);
        EXPECT_EQ(vm->stateValue().buttonText(), textData(AppString::button_status_connected));
        EXPECT_EQ(bubbleText(vm->stateValue()), textData(*c.told));
        const auto told =
            std::find_if(shown.begin(), shown.end(), [&](const Shown& s) { return s.bubble == textData(*c.told); });
        ASSERT_NE(told, shown.end());
        EXPECT_GE(told->at, wait);
        EXPECT_LE(told->at, wait + 100);
    }
    handler->stateFlow.setValue(VPNState::Idle);
    advance(100);
    EXPECT_EQ(vm->stateValue().state, VPNState::Idle);
    EXPECT_FALSE(vm->stateValue().disconnecting);
    EXPECT_EQ(vm->stateValue().buttonText(), textData(AppString::button_status_disconnected));
    const std::vector<std::pair<qint64, VPNState>> expected{{0, VPNState::Connected}, {c.downAt, VPNState::Idle}};
    EXPECT_EQ(states(), expected);
    for (const auto& told : {AppString::disconnect_not_carried_out, AppString::vpn_disconnect_waiting_for_charon}) {
        EXPECT_NE(bubbleText(vm->stateValue()), textData(told)) << "still told once the tunnel is down";
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, VPNVMSlowStopTest,
                         ::testing::Values(SlowStop{"DownWithinTheWait", 4000, std::nullopt},
                                           SlowStop{"DownAfterTheWait",
                                                    common::vpn::VPNManagerImpl::kDisconnectWaitMs + 20000,
                                                    AppString::disconnect_not_carried_out}),
                         [](const ::testing::TestParamInfo<SlowStop>& info) { return std::string(info.param.name); });

// The helper of the hung-helper tests: a real socket, asked through the program's own check on its
// time limit; a connection through it is up when made.
class HungHelperTest : public VPNVMCascadeTest {
protected:
    static constexpr qint64 kCheckMs = 3000;

    HungHelperTest()
    {
        permissions = std::make_shared<common::presentation::MacOSPermissionManager>(
            std::make_shared<platform::sysext::HelperExtensionManager>([this](const QString&) { return socket; },
                                                                       kCheckMs),
            std::make_shared<platform::sysext::DesktopNotificationCenter>(), QStringLiteral("x.OpenVPN"));
        // The manager asks the same helper while an attempt runs.
        manager = std::make_shared<common::vpn::VPNManagerImpl>(nullptr, gate, accounts, catalogue, connection,
                                                                cascadeTracker, store, logger, switchAllowed,
                                                                permissions, *scope);
    }
    // The helper's answers travel over a real socket: events are handled, virtual time stands.
    bool happens(const std::function<bool()>& done)
    {
        return common::coroutines::processEventsUntil([&] {
            clock->runCurrent();
            return done();
        });
    }
    // Open, connected through the helper, then the helper stops answering and Disconnect is
    // pressed: the check is under way.
    void connectThenStopTheHelperAndDisconnect()
    {
        ASSERT_TRUE(helper.isListening());
        handler->script = {ScriptedHandler::connectsAtOnce()};
        open();
        vm->sendAction(MainAction::MainClick{});
        ASSERT_TRUE(happens([&] { return vm->stateValue().state == VPNState::Connected; }));
        ASSERT_EQ(helper.handshakes(), 1) << "the connect asked the helper";
        shown.clear();
        started = clock->monotonicMs();
        helper.setHandshake(platform::tunnel::testing::FakeHelper::Handshake::Silent);
        vm->sendAction(MainAction::MainClick{});
        ASSERT_TRUE(happens([&] { return helper.handshakes() == 2; })) << "the disconnect asks the helper";
    }

    QTemporaryDir folder;
    QString socket = folder.filePath(QStringLiteral("tunnel.sock"));
    platform::tunnel::testing::FakeHelper helper{socket};
};

// The press shows at once that the disconnect is being done, while the check runs and after it:
// the button reads "Disconnecting..." and more presses change nothing. The helper then answers
// again (it was resumed): the stop the user asked for is carried out, and the pop-up that said
// it does not answer goes.
TEST_F(HungHelperTest, ADisconnectTheHelperDidNotAnswerIsCarriedOutWhenItAnswersAgain)
{
    connectThenStopTheHelperAndDisconnect();
    advance(0);
    EXPECT_TRUE(vm->stateValue().disconnecting);
    EXPECT_EQ(vm->stateValue().buttonText(), textData(AppString::button_status_invalid));
    EXPECT_EQ(vm->stateValue().state, VPNState::Connected);
    vm->sendAction(MainAction::MainClick{});
    runFor(kCheckMs + 100);
    ASSERT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
    EXPECT_EQ(handler->disconnects, 0);
    EXPECT_TRUE(vm->stateValue().disconnecting) << "the stop is still to be done";
    EXPECT_EQ(userActionsSent().count(QStringLiteral("disconnect_click/Main")), 1) << "the second press did something";

    helper.setHandshake(platform::tunnel::testing::FakeHelper::Handshake::Accept);
    runFor(VPNVMImpl::StopRecheckMs);
    ASSERT_TRUE(happens([&] { return handler->disconnects == 1; })) << "the stop was carried out";
    advance(0);
    EXPECT_EQ(vm->stateValue().state, VPNState::Idle);
    EXPECT_FALSE(vm->stateValue().disconnecting);
    EXPECT_EQ(routes.shownPopUp(), "-");
}

// The helper was restarted instead (the restart took the tunnel down) and the user connected
// again: the stop that waited for the old helper is over, so it never ends the new tunnel.
TEST_F(HungHelperTest, AStopThatWaitedForTheHelperDoesNotEndALaterTunnel)
{
    connectThenStopTheHelperAndDisconnect();
    runFor(kCheckMs + 100);
    ASSERT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
    helper.setHandshake(platform::tunnel::testing::FakeHelper::Handshake::Accept);
    handler->stateFlow.setValue(VPNState::Idle);
    advance(0);
    ASSERT_EQ(vm->stateValue().state, VPNState::Idle);
    EXPECT_FALSE(vm->stateValue().disconnecting);

    routes.navigator->dismissPopUp();
    handler->script = {ScriptedHandler::connectsAtOnce()};
    vm->sendAction(MainAction::MainClick{});
    ASSERT_TRUE(happens([&] { return vm->stateValue().state == VPNState::Connected; }));
    const int disconnects = handler->disconnects;
    runFor(VPNVMImpl::StopWaitMs);
    EXPECT_EQ(handler->disconnects, disconnects);
    EXPECT_EQ(vm->stateValue().state, VPNState::Connected);
}

// A helper that never answers again: the stop is not carried out, and once the wait is over the
// screen says so; the button is a Disconnect button again.
TEST_F(HungHelperTest, ADisconnectTheHelperNeverAnswersIsSaidNotToHaveHappened)
{
    connectThenStopTheHelperAndDisconnect();
    runFor(VPNVMImpl::StopWaitMs - 1000);
    EXPECT_TRUE(vm->stateValue().disconnecting);
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
    runFor(VPNVMImpl::StopWaitMs);
    EXPECT_EQ(handler->disconnects, 0);
    EXPECT_EQ(vm->stateValue().state, VPNState::Connected);
    EXPECT_FALSE(vm->stateValue().disconnecting);
    EXPECT_EQ(vm->stateValue().buttonText(), textData(AppString::button_status_connected));
    EXPECT_EQ(bubbleText(vm->stateValue()), textData(AppString::disconnect_not_carried_out));
    // The pop-up said the stop is carried out if the helper answers within a minute: it went
    // when the minute was over.
    EXPECT_EQ(routes.shownPopUp(), "-");

    // "Still does not answer" holds until the helper answers again; then the bubble goes (and
    // the tunnel stays, as the user left it).
    runFor(30000);
    EXPECT_EQ(bubbleText(vm->stateValue()), textData(AppString::disconnect_not_carried_out));
    helper.setHandshake(platform::tunnel::testing::FakeHelper::Handshake::Accept);
    runFor(VPNVMImpl::StopRecheckMs + kCheckMs);
    ASSERT_TRUE(happens([&] { return !bubbleText(vm->stateValue()); })) << "the bubble stayed";
    EXPECT_EQ(handler->disconnects, 0);
    EXPECT_EQ(vm->stateValue().state, VPNState::Connected);
}

// Connect with the helper stopped already: nothing showed for the check's 3 s. The press shows at
// once ("Connecting..."), the pop-up comes when the check is out, and it goes once the helper
// answers again ("Not Responding" is not true any more).
TEST_F(HungHelperTest, AConnectPressedWhileTheHelperIsStoppedShowsAtOnceAndItsPopUpGoesWhenItAnswers)
{
    ASSERT_TRUE(helper.isListening());
    helper.setHandshake(platform::tunnel::testing::FakeHelper::Handshake::Silent);
    open();
    vm->sendAction(MainAction::MainClick{});
    advance(0);
    EXPECT_EQ(vm->stateValue().state, VPNState::Connecting);
    EXPECT_EQ(vm->stateValue().buttonText(), textData(AppString::button_status_connecting));
    vm->sendAction(MainAction::MainClick{});
    ASSERT_TRUE(happens([&] { return helper.handshakes() >= 1; }));
    runFor(kCheckMs - 200);
    EXPECT_EQ(routes.shownPopUp(), "-");
    EXPECT_EQ(vm->stateValue().state, VPNState::Connecting);
    runFor(400);
    ASSERT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
    EXPECT_EQ(vm->stateValue().state, VPNState::Idle);
    EXPECT_TRUE(handler->connects.isEmpty());
    EXPECT_EQ(userActionsSent().count(QStringLiteral("connect_click/Main")), 1) << "the second press did something";

    runFor(10000);
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs") << "the helper still does not answer";
    helper.setHandshake(platform::tunnel::testing::FakeHelper::Handshake::Accept);
    runFor(VPNVMImpl::StopRecheckMs + kCheckMs);
    ASSERT_TRUE(happens([&] { return routes.shownPopUp() == "-"; })) << "the pop-up stayed";
    EXPECT_TRUE(handler->connects.isEmpty()) << "nothing connects by itself";
}

// The helper stopped while Connecting, after it had started the tunnel: "Connecting..." stayed
// until the attempt's 13 s were out (12-19 s), then the pop-up. It is told within the check's
// time now, and no other server is tried.
TEST_F(HungHelperTest, AHelperThatStopsAnsweringWhileConnectingIsToldWithinTheChecksTime)
{
    ASSERT_TRUE(helper.isListening());
    handler->script = {ScriptedHandler::hang()};
    open();
    vm->sendAction(MainAction::MainClick{});
    ASSERT_TRUE(happens([&] { return handler->connects.size() == 1; }));
    helper.setHandshake(platform::tunnel::testing::FakeHelper::Handshake::Silent);
    const qint64 stopped = clock->monotonicMs();
    ASSERT_TRUE(happens([&] {
        advance(100);
        return routes.shownPopUp() == "SystemExtensionNotGrantedArgs" ||
               clock->monotonicMs() - stopped > common::vpn::VPNManagerImpl::kAttemptMs;
    }));
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
    EXPECT_LE(clock->monotonicMs() - stopped, common::vpn::VPNManagerImpl::kHelperWatchMs + kCheckMs + 300);
    EXPECT_EQ(vm->stateValue().state, VPNState::Error(VPNErrorType::PermissionDenied));
    EXPECT_EQ(handler->connects, QStringList{QStringLiteral("a")});
}

// The helper stops answering while a connect runs (the check before it passed): the watch of the
// attempt asks it again within a second, and the user is told as before a connect, with the
// pop-up, without waiting for the attempt's time; no other server is tried.
TEST_F(VPNVMCascadeTest, AConnectTheHelperStopsAnsweringIsToldAsBeforeAConnect)
{
    permission->whileAsking = [this] { permission->granted = permission->requests == 1; };
    handler->script = {ScriptedHandler::hang()};
    open();
    vm->sendAction(MainAction::MainClick{});
    runFor(common::vpn::VPNManagerImpl::kHelperWatchMs - 100);
    EXPECT_EQ(vm->stateValue().state, VPNState::Connecting);
    EXPECT_EQ(routes.shownPopUp(), "-");
    runFor(200);
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
    EXPECT_EQ(vm->stateValue().state, VPNState::Error(VPNErrorType::PermissionDenied));
    runFor(10000);
    EXPECT_EQ(handler->connects, QStringList{QStringLiteral("a")});
    EXPECT_EQ(vm->stateValue().state, VPNState::Idle);
}

// The helper holds the tunnel, then stops answering (stopped or hung: it still takes connections,
// and the tunnel stays up). Disconnect asks it first, as Connect does, through the same check on
// its time limit: the screen keeps showing the tunnel the helper last reported, and once the check
// has run out the user gets the helper's pop-up. Nothing is told to disconnect. When the helper,
// restarted, reports the tunnel down, the screen says so.
TEST_F(HungHelperTest, ADisconnectTheHelperDoesNotAnswerKeepsTheTunnelShownUntilTheHelperReportsItDown)
{
    connectThenStopTheHelperAndDisconnect();
    runFor(kCheckMs - 100);
    EXPECT_EQ(routes.shownPopUp(), "-") << "the check is still running";
    runFor(200);
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
    runFor(30000);
    EXPECT_EQ(handler->disconnects, 0);
    EXPECT_EQ(vm->stateValue().state, VPNState::Connected);
    EXPECT_EQ(shownWhile(VPNState::Connected).size(), shown.size()) << "the screen showed another state";

    handler->stateFlow.setValue(VPNState::Idle);
    advance(0);
    EXPECT_EQ(vm->stateValue().state, VPNState::Idle);
    EXPECT_EQ(states().back(), std::make_pair(clock->monotonicMs() - started, VPNState::Idle));
}

} // namespace
} // namespace tanvex::app::ui::vpn
