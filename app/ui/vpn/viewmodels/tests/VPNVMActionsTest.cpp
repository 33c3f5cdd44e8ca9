/*
 * Presses the buttons of a real view model and checks the outcome in the fixture's recorders:
 * screens pushed, pop-ups, reported events, connects, disconnects and permission requests. A test
 * first puts the fakes into a state, builds the view model with make(), acts, and lets the
 * coroutines run with settle() or advance() before it looks, because an action's work is not
 * finished when the call returns. Time matters: until 500 ms have passed the screen shows its
 * arguments and not the fakes' values. Tests that follow one connection across several screens
 * also rely on the static flag VPNVMImpl::websitesShown, which outlives a view model.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/vpn/viewmodels/tests/VPNVMFixture.h"
#include "tests/support/CaseText.h"

namespace tanvex::app::ui::vpn::testing {
namespace {

using common::vpn::VPNErrorType;
using common::vpn::VPNState;
using navigation::VPNArgs;

// Gives the top of the stack as text that begins with the arguments' class name, which is why
// callers compare with startsWith or contains. The stack must not be empty, as last() needs an
// element.
QString top(const nt::RouteHarness& routes)
{
    return routes.screens().last();
}

// --- the connect button ---

struct PressCase {
    const char* name;
    VPNState state;
    bool account;
    // What the permission fake answers. It matters only in the cases that ask: with
    // permissionRequests at 0 the value must have no effect.
    bool granted;
    bool tv;
    const char* action; // the user action reported
    // Compared as a prefix, so a status may carry more text after it.
    const char* touch; // the tracker's status
    int connects;
    // Tells a refusal from a check that never took place: both leave connects at 0, but only the
    // refusal counts a request.
    int permissionRequests;
    const char* topScreen; // the class the stack ends with ("" = unchanged)
    bool popUp; // the system-extension pop-up
    // The argument of each disconnect call in order, so the list checks the number of calls as
    // well as their values.
    QList<bool> disconnects;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const PressCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.name, os);
}

const QList<bool> none;
// One disconnect called with false. The braces make a list with one element, not a list of a given
// size.
const QList<bool> once{false};

// Serves both TEST_P and TEST_F. A TEST_F on this class has no parameter, so it must not call
// GetParam().
class ConnectPress : public VPNVMTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ConnectPress, ConnectsOrDisconnectsByTheState)
{
    const PressCase& c = GetParam();
    vpn->vpnState.setValue(c.state);
    if (c.account) {
        signIn();
    }
    // Set before the view model is built, so the press already meets the case's answer.
    permission->granted = c.granted;
    make(std::nullopt, c.tv);
    advance(600); // the banner observer carried the VPN state into the screen
    // Stops the case here if the screen has not caught up: the reported event follows the screen's
    // state, so the later checks would fail for a misleading reason.
    ASSERT_EQ(state().state, c.state);
    // Drops what building the screen reported, so that the exact comparison below sees the press
    // alone.
    forget();

    vm->mainClick();
    settle();

    EXPECT_EQ(userActionsSent(), QStringList{QString::fromLatin1(c.action) + QStringLiteral("/Main")});
    const QStringList statuses = connectionStatuses();
    // Fatal on purpose, since first() on an empty list is not allowed.
    ASSERT_EQ(statuses.size(), 1) << statuses.join(u' ').toStdString();
    EXPECT_TRUE(statuses.first().startsWith(QString::fromLatin1(c.touch))) << statuses.first().toStdString();
    EXPECT_EQ(vpn->connects, c.connects);
    EXPECT_EQ(vpn->disconnects, c.disconnects);
    EXPECT_EQ(permission->requests, c.permissionRequests);
    if (*c.topScreen) {
        EXPECT_TRUE(top(routes).startsWith(QString::fromLatin1(c.topScreen))) << top(routes).toStdString();
    } else {
        // Only the connect screen itself is left on the stack, so nothing was pushed.
        EXPECT_EQ(routes.screens().size(), 1);
    }
    EXPECT_EQ(routes.shownPopUp(), c.popUp ? QStringLiteral("SystemExtensionNotGrantedArgs") : QStringLiteral("-"));
}

// The rows pin down the order of the checks. Idle without an account pushes a screen with 0
// permission requests, so the account comes before the permission. Connected asks once before it
// stops, and a refusal leaves the tunnel alone. Connecting and Error stop without asking: the
// Error row has neither account nor permission and still expects one disconnect.
INSTANTIATE_TEST_SUITE_P(
    Vpn, ConnectPress,
    ::testing::Values(PressCase{"IdleWithoutAccountSignsUp", VPNState::Idle, false, true, false, "connect_click",
                                "touch_connect", 0, 0, "SignUpArgs", false, none},
                      PressCase{"IdleWithoutAccountOnATelevisionSignsIn", VPNState::Idle, false, true, true,
                                "connect_click", "touch_connect", 0, 0, "SignInArgs", false, none},
                      PressCase{"IdleRefusedShowsThePopUp", VPNState::Idle, true, false, false, "connect_click",
                                "touch_connect", 0, 1, "", true, none},
                      PressCase{"IdleGrantedConnects", VPNState::Idle, true, true, false, "connect_click",
                                "touch_connect", 1, 1, "", false, none},
                      PressCase{"ConnectingDisconnects", VPNState::Connecting, true, true, false, "disconnect_click",
                                "touch_disconnect", 0, 0, "", false, once},
                      // A connected tunnel is taken down only through a helper that answers.
                      PressCase{"ConnectedDisconnects", VPNState::Connected, true, true, false, "disconnect_click",
                                "touch_disconnect", 0, 1, "", false, once},
                      PressCase{"ConnectedWithAHelperThatDoesNotAnswerShowsThePopUp", VPNState::Connected, true,
                                false, false, "disconnect_click", "touch_disconnect", 0, 1, "", true, none},
                      PressCase{"ErrorDisconnects", VPNState::Error(VPNErrorType::RadiusError), false, false, false,
                                "disconnect_click", "touch_disconnect", 0, 0, "", false, once}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectPress, TheReportFollowsTheScreenAndTheDeedTheVPN)
{
    // The screen still shows Idle from its arguments while the VPN is already connecting.
    signIn();
    // No time is advanced after this, so the observers that start at 500 ms have not replaced the
    // Idle of the arguments. The press therefore reports connect_click from the screen, yet
    // disconnects because the VPN itself is Connecting.
    make(VPNArgs(VPNState::Idle, servers::ServerOptionItem::optimal(false)));
    vpn->vpnState.setValue(VPNState::Connecting);
    forget();
    vm->mainClick();
    settle();
    EXPECT_EQ(userActionsSent(), QStringList{QStringLiteral("connect_click/Main")});
    EXPECT_EQ(vpn->disconnects, QList<bool>{false});
    EXPECT_EQ(vpn->connects, 0);
}

// --- the server chip ---

TEST_F(VPNVMTest, TheChipAsksForThePermissionBeforeTheCountriesEvenWhileConnected)
{
    vpn->vpnState.setValue(VPNState::Connected);
    signIn();
    make();
    vm->serversClick();
    settle();
    EXPECT_EQ(permission->requests, 1);
    EXPECT_TRUE(top(routes).startsWith(u"ServerCountriesArgs")) << top(routes).toStdString();

    permission->granted = false;
    vm->serversClick();
    settle();
    // The count runs on from the first press: 1 + 1. The granted answer is not remembered, and
    // each press asks anew.
    EXPECT_EQ(permission->requests, 2);
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
    EXPECT_EQ(vpn->connects, 0);
    EXPECT_TRUE(vpn->disconnects.isEmpty());
}

TEST_F(VPNVMTest, TheChipWithoutAnAccountSignsUpOrInOnATelevision)
{
    make();
    vm->serversClick();
    settle();
    // The missing account ends the press before the permission is asked for.
    EXPECT_EQ(permission->requests, 0);
    EXPECT_TRUE(top(routes).startsWith(u"SignUpArgs"));

    vm.reset();
    make(std::nullopt, true);
    vm->serversClick();
    settle();
    EXPECT_TRUE(top(routes).startsWith(u"SignInArgs"));
}

// --- website shortcuts ---

class Websites : public VPNVMTest {
protected:
    // Each test starts with one site to open and the setting on. The write is awaited so that it
    // is stored before a view model can read it.
    Websites()
    {
        websites->sites.setValue({{QStringLiteral("google"), QStringLiteral("https://google.test"), {}, {}}});
        await(appSettings->showWebsitesAfterSuccessfulConnection()->set(true));
    }
    // Counts the screens created so far and not those on the stack, so a shortcut screen still
    // counts when another one covers it. count_if returns a wider signed type, hence the cast.
    int websitesPushed() const
    {
        return static_cast<int>(std::count_if(routes.created.cbegin(), routes.created.cend(),
                                              [](const QString& s) { return s.startsWith(u"WebsitesArgs"); }));
    }
    // The 100 ms let observers see Connecting as a state of its own. The closing settle() does not
    // move the clock, so callers measure the delay from Connected. Idle is not passed through, so
    // this alone does not re-arm the shortcuts.
    void connect()
    {
        vpn->vpnState.setValue(VPNState::Connecting);
        advance(100);
        vpn->vpnState.setValue(VPNState::Connected);
        settle();
    }
};

TEST_F(Websites, OpenAtOneAndAQuarterSecondsAfterTheFirstConnectedOfAConnection)
{
    make();
    advance(500); // the observer starts
    connect();
    // One millisecond short of the delay: 1249 must open nothing and the next 1 makes 1250, which
    // pins the limit from both sides.
    advance(1249);
    EXPECT_EQ(websitesPushed(), 0);
    advance(1);
    ASSERT_EQ(websitesPushed(), 1);
    EXPECT_TRUE(top(routes).contains(u"url=https://google.test")) << top(routes).toStdString();
    EXPECT_TRUE(top(routes).contains(u"title=Google")) << top(routes).toStdString();

    // A new screen during the same connection opens nothing.
    vm.reset();
    // The new view model starts out in Connected, but the flag is shared by every instance and
    // still set, so the count stays 1.
    make(VPNArgs(VPNState::Connected, servers::ServerOptionItem::optimal(false)));
    advance(3000);
    EXPECT_EQ(websitesPushed(), 1);

    // Idle re-arms (another list, so the stack gets a new entry rather than the old one moved up).
    websites->sites.setValue({{QStringLiteral("youtube"), QStringLiteral("https://youtube.test"), {}, {}}});
    vpn->vpnState.setValue(VPNState::Idle);
    // Gives the observer time to see Idle before connect() overwrites it; otherwise the flag might
    // not be re-armed.
    advance(10);
    connect();
    advance(1250);
    EXPECT_EQ(websitesPushed(), 2);
}

TEST_F(Websites, TheSettingIsReadOncePerConnection)
{
    await(appSettings->showWebsitesAfterSuccessfulConnection()->set(false));
    make();
    advance(500);
    connect();
    // Lets the first Connected be dealt with while the setting is still off. That uses up the
    // connection's one chance although nothing opened.
    advance(10);
    await(appSettings->showWebsitesAfterSuccessfulConnection()->set(true));
    // Error does not re-arm the flag, only Idle does, so the second Connected belongs to the same
    // connection and the setting, now on, is not looked at again.
    vpn->vpnState.setValue(VPNState::Error(VPNErrorType::ConnectionTimeout));
    advance(10);
    vpn->vpnState.setValue(VPNState::Connected);
    advance(3000);
    EXPECT_EQ(websitesPushed(), 0);
}

TEST_F(Websites, NeverOnATelevisionWhichLeavesTheFlagAlone)
{
    // Starts as true because Idle would clear it on any other device; finding it still true at the
    // end shows that a television does not touch it.
    VPNVMImpl::websitesShown = true;
    make(std::nullopt, true);
    advance(500);
    vpn->vpnState.setValue(VPNState::Idle);
    connect();
    advance(3000);
    EXPECT_EQ(websitesPushed(), 0);
    EXPECT_TRUE(VPNVMImpl::websitesShown);
}

// --- the chip's title ---

TEST_F(VPNVMTest, TheChipNamesTheCurrentServersCountryInTheLanguageWithItsTier)
{
    // The fake's keys are language, colon, country code, so a change of language alone leads to
    // another name.
    appUtils->names[QStringLiteral("en:DE")] = QStringLiteral("Germany");
    appUtils->names[QStringLiteral("zh:DE")] = QStringLiteral("德国");
    servers->current->value.setValue(
        nt::makeServer(QStringLiteral("de-1"), QStringLiteral("DE"), common::account::AccessTier::Vip, true));
    make();
    EXPECT_EQ(state().server.id, u"optimal"); // the arguments' row for the first 0.5 s
    advance(500);
    EXPECT_EQ(state().server.title, common::text::TextData(common::text::TextString{QStringLiteral("VIP Germany")}));
    EXPECT_EQ(state().server.id, u"de-1");
    EXPECT_FALSE(state().server.selected);
    EXPECT_EQ(state().serverCountryCode(), u"DE");

    // Only the language changes, and the title must be built again for the same server.
    locale->language.setValue(QStringLiteral("zh"));
    settle();
    EXPECT_EQ(state().server.title, common::text::TextData(common::text::TextString{QStringLiteral("VIP 德国")}));
    EXPECT_EQ(state().locale, u"zh");

    servers->current->value.setValue(nt::makeServer(QStringLiteral("de-2"), QStringLiteral("DE")));
    locale->language.setValue(QStringLiteral("en"));
    settle();
    // The blank after the tier stays when the tier's word is empty: "" + " " + "Germany" gives a
    // title with a leading blank.
    EXPECT_EQ(state().server.title, common::text::TextData(common::text::TextString{QStringLiteral(" Germany")}));

    // A code without a name keeps the server's own; no server is the optimal row.
    servers->current->value.setValue(nt::makeServer(QStringLiteral("xx-1"), QStringLiteral("XX")));
    settle();
    EXPECT_EQ(state().server.title, common::text::TextData(common::text::TextString{QStringLiteral(" XX land")}));
    servers->current->value.setValue(std::nullopt);
    settle();
    EXPECT_EQ(state().server, servers::ServerOptionItem::optimal(false));
}

// --- toolbar, promotion, sheet and the other actions ---

TEST_F(VPNVMTest, TheToolbarOpensTheMenuAndTheAccountOfTheStoredAccount)
{
    make(VPNArgs(VPNState::Idle, servers::ServerOptionItem::optimal(false)));
    EXPECT_EQ(state().toolbar.title, common::text::TextData(common::text::TextString{QStringLiteral("VPN")}));
    EXPECT_EQ(state().toolbar.iosBackTitle, state().toolbar.title);
    EXPECT_FALSE(state().toolbar.trailingAction.has_value()); // no account in the arguments
    forget();
    state().toolbar.leadingAction->trigger();
    settle();
    EXPECT_EQ(menu->opened, 1);
    EXPECT_EQ(userActionsSent(), QStringList{QStringLiteral("menu_open/Main")});

    vm.reset();
    // The button is there because the arguments hold an account, but a press looks up the stored
    // one. With none stored it neither reports nor navigates.
    make(); // with an account in the arguments, none stored
    ASSERT_TRUE(state().toolbar.trailingAction.has_value());
    forget();
    state().toolbar.trailingAction->trigger();
    settle();
    EXPECT_TRUE(userActionsSent().isEmpty());
    EXPECT_EQ(routes.screens().size(), 1);

    signIn();
    // A copy, since the state that holds the action goes away with the view model in the next
    // step.
    const auto profile = *state().toolbar.trailingAction;
    vm.reset(); // the account screen opens even when the connect screen has gone
    profile.trigger();
    settle();
    EXPECT_EQ(userActionsSent(), QStringList{QStringLiteral("profile_clicked/Main")});
    EXPECT_TRUE(top(routes).startsWith(u"AccountArgs")) << top(routes).toStdString();
    EXPECT_TRUE(top(routes).contains(u"device-1")) << top(routes).toStdString();
}

TEST_F(VPNVMTest, ThePromotionFollowsTheAccountAndOpensSharingWithAFade)
{
    make();
    vm->promoteClick();
    settle();
    // The press is checked against the account at that moment, not against whether the promotion
    // is on show.
    EXPECT_EQ(routes.screens().size(), 1); // no account: nothing

    signIn();
    advance(500);
    EXPECT_EQ(state().promotion, VPNUIState::PromoteConfig::Affiliate);
    vm->promoteClick();
    settle();
    const auto configs = routes.configurations();
    ASSERT_TRUE(top(routes).startsWith(u"ShareArgs")) << top(routes).toStdString();
    // The transition is kept in the stack's configuration and not in the screen's text, so it is
    // read from there.
    EXPECT_EQ(configs.back()->transition, navigation::Transition::Fade);

    accounts->current.setValue(nullptr);
    settle();
    EXPECT_FALSE(state().promotion.has_value());
}

TEST_F(VPNVMTest, BackClosesAnOpenSheetAndIsLeftToTheStackOtherwise)
{
    make();
    EXPECT_FALSE(backHandler->isEnabled());
    // False means the press was not taken, which leaves it to the navigation stack.
    EXPECT_FALSE(backHandler->back());

    vm->supportMoved(BottomSheetState::State::Expanded);
    settle();
    EXPECT_EQ(state().supportState, BottomSheetState::State::Expanded);
    // The callback is enabled only while the sheet is open; left on, it would swallow presses
    // meant for the stack.
    EXPECT_TRUE(backHandler->isEnabled());
    EXPECT_TRUE(backHandler->back());
    settle();
    EXPECT_EQ(state().supportState, BottomSheetState::State::Closed);
    EXPECT_FALSE(backHandler->isEnabled());

    // A view model that has gone takes no back press, whatever its sheet showed.
    vm->supportMoved(BottomSheetState::State::Expanded);
    settle();
    EXPECT_TRUE(backHandler->isEnabled());
    // Destroyed with the sheet still expanded, so it is the destruction and not a closing sheet
    // that must turn the callback off.
    vm.reset();
    EXPECT_FALSE(backHandler->isEnabled());
}

TEST_F(VPNVMTest, TheSheetsButtonsReachTheirSupportNavigatorsAndLogoutShowsItsPopUp)
{
    make();
    vm->emailSupport();
    vm->startChat();
    vm->startChat();
    settle();
    EXPECT_EQ(emailSupport->emailOpened, 1);
    EXPECT_EQ(emailSupport->supportOpened, 0);
    // Two presses give two openings: a repeated press is not dropped. The zero counts around it
    // show that the two navigators are not mixed up.
    EXPECT_EQ(chatSupport->supportOpened, 2);
    EXPECT_EQ(chatSupport->emailOpened, 0);

    vm->logout();
    settle();
    EXPECT_EQ(routes.shownPopUp(), "LogoutArgs");
}

TEST_F(VPNVMTest, ARemoteBannerActionReportsItsPairsThenNavigates)
{
    make();
    forget();
    // Each pair is an event and the screen it is reported for, sent in list order, so
    // a_click/Promo comes before b_click/Main.
    vm->sendAction(MainAction::RemoteBannerAction(QStringLiteral("sign_in"),
                                                  QList<std::pair<QString, QString>>{{QStringLiteral("a_click"),
                                                                                      QStringLiteral("Promo")},
                                                                                     {QStringLiteral("b_click"),
                                                                                      QStringLiteral("Main")}}));
    settle();
    EXPECT_EQ(userActionsSent(), (QStringList{QStringLiteral("a_click/Promo"), QStringLiteral("b_click/Main")}));
    EXPECT_TRUE(top(routes).startsWith(u"SignInArgs"));

    forget();
    // Without pairs nothing is reported, even though a screen name is given, and the navigation
    // still takes place.
    vm->sendAction(MainAction::RemoteBannerAction(QStringLiteral("sign_up"), std::nullopt, QStringLiteral("Main")));
    settle();
    EXPECT_TRUE(userActionsSent().isEmpty());
    EXPECT_TRUE(top(routes).startsWith(u"SignUpArgs"));
}

TEST_F(VPNVMTest, TheLoginIsFollowedOnATelevisionOnly)
{
    signIn();
    make();
    advance(600);
    // The wait is past the 500 ms start, so the empty login is due to the device and not to an
    // observer that has yet to run.
    EXPECT_EQ(state().login, u"");

    vm.reset();
    make(std::nullopt, true);
    advance(600);
    EXPECT_EQ(state().login, u"user@tanvex.test");
    EXPECT_TRUE(state().loginShown());
    // Signing out must clear the login on the open screen, without a new view model.
    accounts->current.setValue(nullptr);
    settle();
    EXPECT_EQ(state().login, u"");
    EXPECT_FALSE(state().loginShown());
}

} // namespace
} // namespace tanvex::app::ui::vpn::testing
