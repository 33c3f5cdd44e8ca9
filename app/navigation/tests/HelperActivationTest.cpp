// The extension pop-up's action on this desktop: the tunnel helper is started, and once it
// answers the connection goes on; started by hand, its command is copied and shown; a failed
// start or a helper that never answers is told.
#include "app/navigation/HelperActivation.h"
#include "app/navigation/SimplePopUps.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/TestDriver.h"

#include <gtest/gtest.h>

namespace tanvex::app::navigation {
namespace {

using common::coroutines::OwnedScope;
using common::coroutines::ScopedVirtualClock;
using Outcome = platform::sysext::HelperStarter::Outcome;

class StandInStarter final : public platform::sysext::HelperStarter {
public:
    Outcome outcome = Outcome::ByHand;
    bool hangs = false;
    int starts = 0;
    void start(std::function<void(Outcome)> done) override
    {
        ++starts;
        common::coroutines::postToMain([done = std::move(done), o = outcome]() { done(o); });
    }
    [[nodiscard]] QString manualCommand() const override
    {
        return QStringLiteral("sudo /opt/tanvex/com.corvane.pyrelle.OpenVPN --allow-user alice");
    }
    [[nodiscard]] bool listens() const override { return hangs; }
};

struct ActivationCase {
    const char* name;
    Outcome outcome;
    // The helper answers from this request on (0: never).
    int answersFrom;
    common::vpn::VPNState vpn;
    bool hangs;
    int connects;
    int requests;
    const char* snack; // "": none
    const char* copied; // "": nothing
};

void PrintTo(const ActivationCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelperActivationTest : public ::testing::TestWithParam<ActivationCase> {
protected:
    ScopedVirtualClock clock;
    OwnedScope scope;
    std::shared_ptr<StandInStarter> starter = std::make_shared<StandInStarter>();
    std::shared_ptr<testing::FakePermissionManager> permission = std::make_shared<testing::FakePermissionManager>();
    std::shared_ptr<testing::FakeVPNManager> vpn = std::make_shared<testing::FakeVPNManager>();
    std::shared_ptr<testing::FakeAppUtils> appUtils = std::make_shared<testing::FakeAppUtils>();
    std::shared_ptr<common::presentation::SnackBarManager> snackBars =
        std::make_shared<common::presentation::SnackBarManager>(std::make_shared<testing::FakeLocaleManager>(),
                                                                std::make_shared<testing::FakeTextReader>(), *scope);
    HelperActivation activation{{starter, permission, vpn, appUtils, snackBars}, *scope};

    [[nodiscard]] QString snack() const
    {
        const auto& m = snackBars->message().value();
        return m ? common::text::toString(m->text) : QStringLiteral("-");
    }
};

TEST_P(HelperActivationTest, StartsTheHelperThenConnectsOrSaysWhatToDo)
{
    const ActivationCase& c = GetParam();
    starter->outcome = c.outcome;
    starter->hangs = c.hangs;
    vpn->vpnState.setValue(c.vpn);
    permission->granted = false;
    permission->whileAsking = [&] { permission->granted = c.answersFrom > 0 && permission->requests >= c.answersFrom; };

    // Every message shown on the way.
    QStringList snacks;
    const auto look = [&] {
        if (snack() != u"-" && (snacks.isEmpty() || snacks.last() != snack())) {
            snacks.append(snack());
        }
    };
    activation.activate();
    common::coroutines::settle(*clock);
    look();
    for (int i = 0; i < HelperActivation::AnswerChecks + 2; ++i) {
        clock->advanceBy(HelperActivation::AnswerSpacingMs);
        common::coroutines::settle(*clock);
        look();
    }

    EXPECT_EQ(starter->starts, 1);
    EXPECT_EQ(vpn->connects, c.connects);
    EXPECT_EQ(permission->requests, c.requests);
    EXPECT_EQ(snacks, *c.snack ? QStringList{QString::fromUtf8(c.snack)} : QStringList());
    EXPECT_EQ(appUtils->copied, *c.copied ? QStringList{QString::fromUtf8(c.copied)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, HelperActivationTest,
    ::testing::Values(
        ActivationCase{"StartedAndAnswersAtOnce", Outcome::Started, 1, common::vpn::VPNState::Idle, false, 1, 1, "",
                       ""},
        ActivationCase{"StartedAndAnswersAMomentLater", Outcome::Started, 4, common::vpn::VPNState::Idle, false, 1, 4,
                       "", ""},
        ActivationCase{"StartedWhileAConnectionRuns", Outcome::Started, 1, common::vpn::VPNState::Connecting, false, 0,
                       1, "", ""},
        ActivationCase{"StartedButNeverAnswers", Outcome::Started, 0, common::vpn::VPNState::Idle, false, 0,
                       HelperActivation::AnswerChecks, "helper_start_failed", ""},
        ActivationCase{"StartRefused", Outcome::Failed, 1, common::vpn::VPNState::Idle, false, 0, 0,
                       "helper_start_failed", ""},
        ActivationCase{"ByHand", Outcome::ByHand, 1, common::vpn::VPNState::Idle, false, 0, 0, "helper_start_command",
                       "sudo /opt/tanvex/com.corvane.pyrelle.OpenVPN --allow-user alice"},
        ActivationCase{"ByHandWhileItListensWithoutAnswering", Outcome::ByHand, 1, common::vpn::VPNState::Idle, true, 0,
                       0, "helper_restart_command", "sudo /opt/tanvex/com.corvane.pyrelle.OpenVPN --allow-user alice"},
        ActivationCase{"ByHandAfterADisconnectItDidNotAnswer", Outcome::ByHand, 1, common::vpn::VPNState::Connected,
                       true, 0, 0, "helper_restart_command_tunnel_up",
                       "sudo /opt/tanvex/com.corvane.pyrelle.OpenVPN --allow-user alice"},
        // A connect it stopped answering ended as a denied permission: no tunnel is up.
        ActivationCase{"ByHandAfterAConnectItStoppedAnswering", Outcome::ByHand, 1,
                       common::vpn::VPNState::Error(common::vpn::VPNErrorType::PermissionDenied), true, 0, 0,
                       "helper_restart_command", "sudo /opt/tanvex/com.corvane.pyrelle.OpenVPN --allow-user alice"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pop-up came from a disconnect the stopped helper did not answer: the restart takes the
// tunnel down and the VPN shows Idle by the time the helper answers, but the user asked for the
// tunnel to go, so nothing connects.
TEST_F(HelperActivationTest, AfterADisconnectTheHelperDidNotAnswerItsRestartConnectsNothing)
{
    starter->outcome = Outcome::Started;
    starter->hangs = true;
    vpn->vpnState.setValue(common::vpn::VPNState::Connected);
    permission->whileAsking = [&] { vpn->vpnState.setValue(common::vpn::VPNState::Idle); };

    activation.activate();
    common::coroutines::settle(*clock);

    EXPECT_EQ(permission->requests, 1);
    EXPECT_EQ(vpn->connects, 0);
    EXPECT_EQ(vpn->disconnects, QList<bool>()) << "the restart took the tunnel down: nothing more is asked of it";
    EXPECT_EQ(snack(), "-");
}

// The pop-up of a helper that is missing or does not answer, and the one of a tunnel that ended
// because the helper stopped: their action closes the pop-up and starts the helper.
TEST_F(HelperActivationTest, ThePopUpsActionClosesItAndStartsTheHelper)
{
    const struct {
        std::shared_ptr<const PopUpVMArgs> shown;
        SystemExtensionNotGrantedVM (SimplePopUps::*model)() const;
    } cases[] = {{SystemExtensionNotGrantedArgs::instance(), &SimplePopUps::systemExtensionNotGranted},
                 {HelperStoppedArgs::instance(), &SimplePopUps::helperStopped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown->toString().toStdString());
        testing::RouteHarness routes{{CNSplashArgs::instance()}};
        SimplePopUps::Collaborators collaborators;
        collaborators.navigator = routes.navigator;
        collaborators.browser = std::make_shared<testing::FakeExternalBrowser>();
        collaborators.scope = *scope;
        collaborators.helperActivation =
            std::make_shared<HelperActivation>(HelperActivation::Collaborators{starter, permission, vpn, appUtils,
                                                                               snackBars},
                                               *scope);
        starter->starts = 0;
        routes.navigator->showPopUp(c.shown);

        (SimplePopUps(collaborators).*c.model)().onOpenSettings();
        common::coroutines::settle(*clock);

        EXPECT_EQ(routes.shownPopUp(), "-");
        EXPECT_EQ(starter->starts, 1);
        EXPECT_TRUE(
            std::static_pointer_cast<testing::FakeExternalBrowser>(collaborators.browser)->settingsPages.isEmpty())
            << "the other system's settings page was asked for";
    }
}

// The restart command after a disconnect the helper did not answer says the tunnel is still up:
// once the tunnel is down (the restart took it down) the message goes, not when its time is up.
TEST_F(HelperActivationTest, TheTunnelIsStillUpMessageGoesWhenTheTunnelIsDown)
{
    starter->outcome = Outcome::ByHand;
    starter->hangs = true;
    vpn->vpnState.setValue(common::vpn::VPNState::Connected);
    activation.activate();
    common::coroutines::settle(*clock);
    ASSERT_TRUE(snack().startsWith(u"helper_restart_command_tunnel_up"));
    clock->advanceBy(1000);
    common::coroutines::settle(*clock);
    ASSERT_TRUE(snack().startsWith(u"helper_restart_command_tunnel_up")) << "it stays while it is true";

    vpn->vpnState.setValue(common::vpn::VPNState::Idle);
    common::coroutines::settle(*clock);
    EXPECT_EQ(snack(), "-");
}

// The pop-up says whether the helper is missing or runs without answering, as it is when the
// pop-up is made.
TEST_F(HelperActivationTest, ThePopUpTellsAHelperThatDoesNotAnswerFromAMissingOne)
{
    // Only the pop-up's model is made here: nothing is shown or pressed.
    SimplePopUps::Collaborators collaborators;
    collaborators.helperActivation =
        std::make_shared<HelperActivation>(HelperActivation::Collaborators{starter, permission, vpn, appUtils,
                                                                           snackBars},
                                           *scope);
    for (const bool hangs : {false, true}) {
        starter->hangs = hangs;
        const SystemExtensionNotGrantedVM notGranted = SimplePopUps(collaborators).systemExtensionNotGranted();
        EXPECT_EQ(notGranted.helperHangs(), hangs);
        EXPECT_FALSE(notGranted.helperStopped());
        // A tunnel that ended because the helper stopped is told so, whether one listens by now.
        const SystemExtensionNotGrantedVM stopped = SimplePopUps(collaborators).helperStopped();
        EXPECT_TRUE(stopped.helperStopped());
        EXPECT_FALSE(stopped.helperHangs());
    }
}

} // namespace
} // namespace tanvex::app::navigation
