/*
 * Checks how a remote action string becomes an effect: connecting the VPN, pushing a screen,
 * opening support, filing a ticket or opening a web address. Each helper call builds a new
 * RemoteActionNavigator over the fixture's shared fakes and real stack, so state seen across calls
 * lives in those collaborators. `navigate` runs the whole action, while `resolve` yields the
 * screen configuration, or null when the action has no screen. The grammar cases put each string
 * through both and check that no screen, pop-up or connection results.
 */
#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// Inline because PushTest.cpp defines the same function in the global namespace; without it,
// linking both into one program would give a duplicate definition.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::navigation {
namespace {

using common::account::AuthMethod;
using common::coroutines::ScopedVirtualClock;
using namespace testing;

ScreenConfig mainScreen()
{
    return std::make_shared<const VPNArgs>(ui::servers::ServerOptionItem::optimal(false));
}

class RemoteActionNavigatorTest : public ::testing::Test {
protected:
    // Members are already initialised when this body runs, although they are declared further
    // down, so the fakes can be given their default answers here.
    RemoteActionNavigatorTest()
    {
        mainArgs->result = mainScreen();
        signUpArgs->result = std::make_shared<const SignUpArgs>(AuthMethod::Email);
    }

    RemoteActionNavigator remote()
    {
        return RemoteActionNavigator(
            {browser, accounts, support, routes.navigator, mainArgs, signUpArgs, vpn, permissions});
    }
    void navigate(const QString& action) { common::coroutines::runTest(*clock, remote().navigate(action)); }
    // Resolving is not free of side effects: for support and web actions it already opens the
    // chat, files the ticket or opens the address, as the grammar cases show.
    ScreenConfig resolve(const QString& action)
    {
        return common::coroutines::runTest(*clock, remote().resolveArgs(action));
    }

    ScopedVirtualClock clock;
    // The main screen starts below the splash, so the account action has an equal entry to move up
    // instead of one already on top.
    RouteHarness routes{{mainScreen(), CNSplashArgs::instance()}};
    std::shared_ptr<FakeExternalBrowser> browser = std::make_shared<FakeExternalBrowser>();
    std::shared_ptr<FakeAccountRepository> accounts = std::make_shared<FakeAccountRepository>();
    std::shared_ptr<FakeSupportNavigator> support = std::make_shared<FakeSupportNavigator>();
    std::shared_ptr<FakeArgsProvider> mainArgs = std::make_shared<FakeArgsProvider>();
    std::shared_ptr<FakeArgsProvider> signUpArgs = std::make_shared<FakeArgsProvider>();
    std::shared_ptr<FakeVPNManager> vpn = std::make_shared<FakeVPNManager>();
    std::shared_ptr<FakePermissionManager> permissions = std::make_shared<FakePermissionManager>();
};

TEST_F(RemoteActionNavigatorTest, ConnectWithThePermissionConnectsAndOpensNothing)
{
    const QStringList before = routes.screens();
    navigate("connect");
    EXPECT_EQ(vpn->connects, 1);
    EXPECT_EQ(permissions->requests, 1);
    EXPECT_EQ(routes.screens(), before);
    EXPECT_EQ(routes.shownPopUp(), "-");
}

TEST_F(RemoteActionNavigatorTest, ConnectRefusedShowsTheExtensionPopUpUnlessAStrongerOneIsShown)
{
    permissions->granted = false;
    navigate("connect");
    EXPECT_EQ(vpn->connects, 0);
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");

    // The pop-up now shown outranks the extension one, so a second refused connect must leave it
    // in place.
    routes.navigator->showPopUp(NoInternetArgs::instance());
    navigate("connect");
    EXPECT_EQ(routes.shownPopUp(), "NoInternetArgs");
}

TEST_F(RemoteActionNavigatorTest, AccountAsksTheMainProviderWithOneAndMovesAnEqualEntryUp)
{
    navigate("account");
    ASSERT_EQ(mainArgs->params.size(), 1);
    EXPECT_EQ(mainArgs->params[0], common::presentation::AnyValue(std::int32_t(1)));
    // From main, splash to splash, main: the equal entry leaves the bottom and no third one is
    // added.
    EXPECT_EQ(routes.screens(), QStringList({"CNSplashArgs", mainScreen()->toString()}));
    EXPECT_EQ(routes.configurations().back().get(), mainArgs->result.get());

    // Equal on top: unchanged, the entry on top stays the one that was there.
    const ScreenConfig top = routes.configurations().back();
    mainArgs->result = mainScreen();
    navigate("account");
    // An equal but separate object was offered, and the old one must stay, unlike in PushTest's
    // push, where the new object replaces an equal top. `top` keeps the old entry alive, so a
    // reused address can't make this check pass by chance.
    EXPECT_EQ(routes.configurations().back().get(), top.get());
    EXPECT_EQ(routes.screens().size(), 2);
}

TEST_F(RemoteActionNavigatorTest, SignInPushesTheDefaultLoginKindAndSignUpWhatTheProviderGives)
{
    navigate("sign_in");
    EXPECT_EQ(*routes.configurations().back(), SignInArgs(AuthMethod::Phone));
    navigate("sign_up");
    EXPECT_EQ(*routes.configurations().back(), SignUpArgs(AuthMethod::Email));
    ASSERT_EQ(signUpArgs->params.size(), 1);
    // The sign-up provider is asked without a parameter, whereas the account action passes 1 to
    // the main provider.
    EXPECT_FALSE(signUpArgs->params[0].hasValue());
    signUpArgs->result = nullptr;
    const QStringList before = routes.screens();
    navigate("sign_up");
    EXPECT_EQ(routes.screens(), before);
}

TEST_F(RemoteActionNavigatorTest, ShareFollowsTheStoredAccount)
{
    EXPECT_EQ(*resolve("share"), ShareArgs("", false));
    // A single resolve reads the stored account twice, so caching or adding a read changes this
    // count.
    EXPECT_EQ(accounts->stored->reads, 2);
    accounts->stored->value.setValue(makeAccount("a@b.c", "INV1"));
    EXPECT_EQ(*resolve("share"), ShareArgs("INV1", true));
    // An account without an invite code still gives true: the flag tells that an account is
    // stored, not that it has a code.
    accounts->stored->value.setValue(makeAccount("a@b.c"));
    EXPECT_EQ(*resolve("share"), ShareArgs("", true));
}

// The expected effects are those of one run of the action; the test doubles them.
struct GrammarCase {
    const char* action;
    int supportOpened;
    QList<QStringList> tickets;
    QStringList urls;
};

void PrintTo(const GrammarCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.action, os);
}

class RemoteActionGrammar : public RemoteActionNavigatorTest, public ::testing::WithParamInterface<GrammarCase> {};

TEST_P(RemoteActionGrammar, RunsTheEffectOfTheFirstRuleAndOpensNoScreen)
{
    const QStringList before = routes.screens();
    EXPECT_EQ(resolve(QString::fromUtf8(GetParam().action)), nullptr);
    navigate(QString::fromUtf8(GetParam().action));
    // The action ran twice, once through `resolve` and once through `navigate`, so a case with
    // supportOpened 1 expects 2, and its tickets and addresses appear twice in order.
    EXPECT_EQ(support->supportOpened, 2 * GetParam().supportOpened);
    QList<QStringList> twice = GetParam().tickets + GetParam().tickets;
    EXPECT_EQ(support->tickets, twice);
    EXPECT_EQ(browser->urls, GetParam().urls + GetParam().urls);
    EXPECT_EQ(routes.screens(), before);
    EXPECT_EQ(vpn->connects, 0);
    EXPECT_EQ(routes.shownPopUp(), "-");
}

// Ticket parts are split at commas and trimmed, Unicode blanks included, and an empty string
// follows them: "support( a , b )" gives a, b and "", and "support(,)" gives three empty strings.
// A web argument keeps its blanks and an inner parenthesis. Empty parentheses or text after the
// closing one give no effect, and neither does "Connect" or " connect", as case and leading blanks
// count. Cases are named by index because gtest names can't hold these characters or be empty.
INSTANTIATE_TEST_SUITE_P(Navigation, RemoteActionGrammar,
                         ::testing::Values(GrammarCase{"support", 1, {}, {}}, GrammarCase{"supportchat", 1, {}, {}},
                                           GrammarCase{"support( a , b )", 0, {{"a", "b", ""}}, {}},
                                           GrammarCase{"support(vpn, ios )", 0, {{"vpn", "ios", ""}}, {}},
                                           GrammarCase{"support(,)", 0, {{"", "", ""}}, {}},
                                           GrammarCase{"support(\u3000x\t)", 0, {{"x", ""}}, {}},
                                           GrammarCase{"support(a)b", 0, {}, {}}, GrammarCase{"support()", 0, {}, {}},
                                           GrammarCase{"web(x)", 0, {}, {"x"}},
                                           GrammarCase{"web( https://a.b/c?d=(e )", 0, {}, {" https://a.b/c?d=(e "}},
                                           GrammarCase{"web()", 0, {}, {}}, GrammarCase{"web(x)y", 0, {}, {}},
                                           GrammarCase{"web", 0, {}, {}}, GrammarCase{"Connect", 0, {}, {}},
                                           GrammarCase{"menu", 0, {}, {}}, GrammarCase{"", 0, {}, {}},
                                           GrammarCase{" connect", 0, {}, {}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(RemoteActionNavigatorTest, FailuresOfTheCollaboratorsPassUpAndPushNothing)
{
    mainArgs->failure = QStringLiteral("no settings");
    const QStringList before = routes.screens();
    EXPECT_THROW(navigate("account"), std::runtime_error);
    // The provider's failure is still set, but share depends on the account store, so this second
    // throw comes from there.
    accounts->stored->failure = QStringLiteral("no account store");
    EXPECT_THROW(navigate("share"), std::runtime_error);
    // Checked once after both failures, so neither action may have pushed anything before it
    // threw.
    EXPECT_EQ(routes.screens(), before);
}

} // namespace
} // namespace tanvex::app::navigation
