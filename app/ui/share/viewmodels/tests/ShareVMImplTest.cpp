/*
 * Runs the real ShareVMImpl over fakes on a virtual clock and checks what it leaves behind: state,
 * pop-ups, copied text, snack bars, analytics and non-fatal errors. The link, encoding and digit
 * functions are checked by themselves, largely as tables of cases. The view model tests share the
 * ShareVMTest fixture, whose open() pushes the screen and builds the view model. Work launched in
 * a scope has to be run by settle() or advance() before its result can be checked. The closing
 * tests cover the state and action records and the preview.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/share/viewmodels/ShareVMImpl.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/component/Lifecycle.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "tests/support/CaseText.h"

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
// GoogleTest finds PrintTo by the argument's namespace, and QString lives in the global one, so
// this must too. The macro guard prevents a second definition in the same translation unit.
inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}
#endif

#include <gtest/gtest.h>

#include <memory>

namespace tanvex::app::ui::share {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;
using common::accent::AccentInfo;
using common::presentation::SnackBarInfo;
using Tab = ShareState::Tab;

// A fixed identity shared by the analytics and the view model, so the results do not depend on the
// machine that runs the tests.
class MacIdentity final : public common::utils::AppIdentity {
public:
    [[nodiscard]] qint32 analyticsProjectId() const override { return 1; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    [[nodiscard]] QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    [[nodiscard]] common::utils::ConfigScheme configScheme() const override
    {
        return common::utils::StandardConfigScheme{};
    }
    // The source of "platform=MacOS" in the links that the view model tests expect.
    [[nodiscard]] common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("zem"); }
};

// Makes a new picture at each call, so two anchors differ even at the same point. A test that
// compares anchors has to keep the value it sent.
AccentInfo anchorAt(double x, double y)
{
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    return AccentInfo{QPointF(x, y), common::accent::BitmapImage{picture}, false};
}

// A share screen on top of a root screen, its view model over fakes on the virtual clock.
class ShareVMTest : public ::testing::Test {
protected:
    ShareVMTest()
    {
        // Collects what failed tasks report, so tests can count the failures. The lambda captures
        // the fixture, which is why the destructor has to put the normal sink back.
        common::app::setNonFatalSink([this](std::exception_ptr e) { nonFatal.append(e); });
    }
    ~ShareVMTest() override
    {
        // Order matters: the view model goes first, then its lifecycle and the scopes are ended,
        // and settle() lets cancelled tasks unwind while the members they use still exist. The
        // sink is restored last, so a failure during this still lands in nonFatal.
        vm.reset();
        lifecycle->onDestroy();
        testScope.cancel();
        appScope.cancel();
        settle();
        common::app::setNonFatalSink(common::app::logNonFatal);
    }

    // Leaves the virtual time where it is, so the state still shows the arguments' code, not the
    // account's.
    ShareVMImpl& open(QString argsCode = QStringLiteral("ARGS1"))
    {
        auto args = std::make_shared<const navigation::ShareArgs>(std::move(argsCode), true);
        // Puts the share screen above the root screen, so the stack holds two when the back button
        // is tried.
        routes.navigator->push(args);
        vm = common::presentation::makeViewModel<ShareVMImpl>(context, args, routes.navigator, accounts, config,
                                                              userActions, appUtils, support, accent, snackBars,
                                                              identity);
        settle();
        return *vm;
    }
    // The view model with `code` as the stored account's invite code, after the 0.5 s start.
    ShareVMImpl& openWithCode(const QString& code)
    {
        // The account and the arguments get the same code, so the code reads the same before and
        // after the account is followed.
        accounts->current.setValue(nt::makeAccount(QStringLiteral("a@tanvex.test"), code));
        open(code);
        advance(500);
        return *vm;
    }
    void settle() { co::settle(*clock); }
    void advance(qint64 ms)
    {
        // The first settle lets tasks just launched reach their delays, so those count from the
        // present time. The second runs whatever came due when the clock moved.
        settle();
        clock->advanceBy(ms);
        settle();
    }
    // Returns a copy, so a test can keep it as a snapshot and compare it with a later state.
    ShareState state() const { return vm->stateValue(); }
    // "action/group" of the user actions sent.
    QStringList actionsSent() const
    {
        // Entries read like "share_now_click/Share".
        QStringList out;
        for (const auto& e : analytics->table(QStringLiteral("UserAction"))) {
            out.append(e.trackingValues.value(u"action") + u'/' + e.trackingValues.value(u"actionGroup"));
        }
        return out;
    }
    // `from` is a count taken earlier. With one entry such as "screen_launch/Main" already there,
    // from = 1 leaves it out.
    QStringList actionsSince(qsizetype from) const { return actionsSent().mid(from); }
    void send(ShareAction action)
    {
        // sendAction() only launches a task; without the settle the checks after it would run
        // before the action did.
        vm->sendAction(std::move(action));
        settle();
    }
    // The returned list is a copy made before the collector has run, so it is empty. Tests read
    // `collected`, which shares its list with the running coroutine, and they settle once so that
    // collecting starts before they trigger anything.
    QStringList collectEvents()
    {
        auto events = std::make_shared<QStringList>();
        testScope.launch([vm = vm.get(), events]() -> co::Task<void> {
            co_await vm->events().asFlow().collect([events](const ShareEvent& e) { events->append(toString(e)); });
        });
        collected = events;
        return *events;
    }
    // Goes through the action stored in the state's toolbar, as a press on the button would.
    void triggerInfo() const
    {
        ASSERT_TRUE(state().toolbar().trailingAction.has_value());
        state().toolbar().trailingAction->trigger();
    }

    // Declared first, so it exists before the scopes and fakes are built and is destroyed after
    // them.
    co::ScopedVirtualClock clock;
    co::CoroutineScope appScope = co::CoroutineScope::create(true);
    co::CoroutineScope testScope = co::CoroutineScope::create(true);
    QList<std::exception_ptr> nonFatal;
    // Starts with a single root screen; open() adds the share screen on top.
    nt::RouteHarness routes{{std::make_shared<const navigation::WWRootArgs>(QStringList{})}};
    std::shared_ptr<common::account::testing::FakeAccountRepository> accounts =
        std::make_shared<common::account::testing::FakeAccountRepository>();
    std::shared_ptr<nt::FakeConfigStore> config = std::make_shared<nt::FakeConfigStore>();
    std::shared_ptr<MacIdentity> identity = std::make_shared<MacIdentity>();
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    std::shared_ptr<const common::tracking::UserActionAnalytics> userActions =
        std::make_shared<common::tracking::UserActionAnalytics>(analytics, identity);
    std::shared_ptr<nt::FakeAppUtils> appUtils = std::make_shared<nt::FakeAppUtils>();
    std::shared_ptr<nt::FakeSupportNavigator> support = std::make_shared<nt::FakeSupportNavigator>();
    std::shared_ptr<common::accent::AccentManager> accent = std::make_shared<common::accent::AccentManager>(appScope);
    std::shared_ptr<common::presentation::SnackBarManager> snackBars =
        std::make_shared<common::presentation::SnackBarManager>(std::make_shared<nt::FakeLocaleManager>(),
                                                                std::make_shared<nt::FakeTextReader>(), appScope);
    // Already created and resumed when the context below is built from it, so the view model
    // starts in an active screen.
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle = [] {
        auto l = std::make_shared<common::component::LifecycleRegistry>();
        l->onCreate();
        l->onResume();
        return l;
    }();
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::shared_ptr<ShareVMImpl> vm;
    std::shared_ptr<QStringList> collected;
};

// --- the invite link and the code check, as pure rules ---

struct LinkCase {
    const char* name;
    const char* link;
    const char* code;
    // No value means that inviteLink() has to refuse the link.
    std::optional<const char*> expected;
};

class InviteLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(InviteLinkTest, TheThreeParametersFollowTheLinksOwnQueryEncodedAsQueryComponents)
{
    const LinkCase& c = GetParam();
    const std::optional<QString> link =
        inviteLink(QString::fromUtf8(c.link), QStringLiteral("MacOS"), QString::fromUtf8(c.code));
    if (!c.expected) {
        // The streamed message is evaluated only when the check fails, and then the link does hold
        // a value, so the dereference is valid.
        EXPECT_FALSE(link.has_value()) << link->toStdString();
        return;
    }
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(*link, QString::fromUtf8(*c.expected));
}

// The accepted cases vary the link's own query, the characters of the code and the fragment; the
// refused ones fail on parsing, scheme or host. In "EmptyQueryMark" the link already ends in "?",
// and the result has neither a second "?" nor a leading "&". "EmptyCode" shows that an empty code
// is no obstacle here: the digit check is a separate step of the view model.
INSTANTIATE_TEST_SUITE_P(
    Links, InviteLinkTest,
    ::testing::Values(
        LinkCase{"OwnQueryFirstSpaceAsPlus", "https://h/p?a=1", "12 3",
                 "https://h/p?a=1&source=Referral&platform=MacOS&inviteCode=12+3"},
        LinkCase{"Utf8BytesAndReservedCharactersEncodedTildeKept", "https://h/p", "é&~",
                 "https://h/p?source=Referral&platform=MacOS&inviteCode=%C3%A9%26~"},
        LinkCase{"PlusAndEqualsEncoded", "https://h/p", "1+2=3",
                 "https://h/p?source=Referral&platform=MacOS&inviteCode=1%2B2%3D3"},
        LinkCase{"EmptyQueryMark", "https://h/p?", "7", "https://h/p?source=Referral&platform=MacOS&inviteCode=7"},
        LinkCase{"FragmentStaysLast", "https://h/p?a=1#top", "7",
                 "https://h/p?a=1&source=Referral&platform=MacOS&inviteCode=7#top"},
        LinkCase{"EmptyCode", "https://h/invite", "", "https://h/invite?source=Referral&platform=MacOS&inviteCode="},
        LinkCase{"NotAUrl", "http://[oops", "7", std::nullopt},
        LinkCase{"PlainHttp", "http://h/invite", "7", std::nullopt},
        LinkCase{"Script", "javascript:alert(document.cookie)//?a=1", "7", std::nullopt},
        LinkCase{"AnotherScheme", "ftp://h/invite", "7", std::nullopt},
        LinkCase{"NoHost", "https:///invite", "7", std::nullopt}, LinkCase{"NoScheme", "h/invite", "7", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The four groups are the characters kept as they are, the space, reserved and two-byte
// characters, and a character of four bytes.
TEST(QueryComponentTest, UnreservedKeptSpacePlusEveryOtherByteInUpperCaseHex)
{
    EXPECT_EQ(queryComponent(QStringLiteral("Az09-._~")), "Az09-._~");
    EXPECT_EQ(queryComponent(QStringLiteral("a b")), "a+b");
    // The last character is U+00B2, whose UTF-8 bytes C2 B2 give two escapes.
    EXPECT_EQ(queryComponent(QString::fromUtf8("/?#%\xC2\xB2")), "%2F%3F%23%25%C2%B2");
    // U+1F600 is two UTF-16 units in a QString but one sequence of four UTF-8 bytes. Encoding the
    // halves separately could not give this result.
    EXPECT_EQ(queryComponent(QString::fromUtf8("\xF0\x9F\x98\x80")), "%F0%9F%98%80") << "a pair of surrogates";
}

struct DigitCase {
    const char* name;
    const char* code;
    bool passes;
};

class DecimalDigitTest : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DecimalDigitTest, AsciiDigitsAndDecimalDigitNumbersOfOtherScriptsCount)
{
    EXPECT_EQ(hasDecimalDigit(QString::fromUtf8(GetParam().code)), GetParam().passes);
}

// The codes are written as UTF-8 bytes: D9 A1 is U+0661, EF BC 91 is U+FF11 and F0 9D 9F 98 is
// U+1D7D8, all decimal digits. C2 B2 (U+00B2) and E2 85 A0 (U+2160) are numbers of other
// categories and do not count.
INSTANTIATE_TEST_SUITE_P(Codes, DecimalDigitTest,
                         ::testing::Values(DigitCase{"Empty", "", false}, DigitCase{"Letters", "abc", false},
                                           DigitCase{"LetterAndDigit", "a1", true},
                                           DigitCase{"ArabicIndic", "\xD9\xA1\xD9\xA2", true},
                                           DigitCase{"SuperscriptTwoIsNoDecimalDigit", "\xC2\xB2", false},
                                           DigitCase{"FullwidthOne", "\xEF\xBC\x91", true},
                                           DigitCase{"MathematicalDigitOutsideTheBasicPlane", "\xF0\x9D\x9F\x98", true},
                                           DigitCase{"RomanNumeralIsALetterNumber", "\xE2\x85\xA0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- opening, the code and the tabs ---

TEST_F(ShareVMTest, OpensOnAffiliateWithTheArgumentsCodeThenFollowsTheAccountFromHalfASecond)
{
    // Set before opening, so seeing "ARGS1" afterwards proves that the screen does not take the
    // account's code straight away.
    accounts->current.setValue(nt::makeAccount(QStringLiteral("a@tanvex.test"), QStringLiteral("ACC9")));
    open(QStringLiteral("ARGS1"));

    EXPECT_EQ(state().selectedTab(), Tab::Affiliate);
    ASSERT_EQ(state().tabs().size(), 2);
    EXPECT_EQ(*state().tabs()[0].type.as<Tab>(), Tab::Share);
    EXPECT_FALSE(state().tabs()[0].selected);
    EXPECT_EQ(state().tabs()[0].text, textData(AppString::share_referral_tab));
    EXPECT_TRUE(state().tabs()[1].selected);
    EXPECT_EQ(state().tabs()[1].text, textData(AppString::share_affiliate_tab));
    EXPECT_EQ(state().toolbar().title, textData(AppString::share_toolbar));
    EXPECT_EQ(state().toolbar().iosBackTitle, textData(AppString::share_toolbar));
    ASSERT_TRUE(state().toolbar().trailingAction.has_value());
    EXPECT_TRUE(state().toolbar().trailingAction->hasAccentResponder()) << "the live info button is there at once";
    EXPECT_EQ(state().code(), "ARGS1");
    EXPECT_EQ(actionsSent(), QStringList{"screen_launch/Main"});

    // Checks both sides of the limit: at 499 ms the arguments' code still stands, and one more
    // millisecond makes it 500 and brings in the account's.
    advance(499);
    EXPECT_EQ(state().code(), "ARGS1");
    advance(1);
    EXPECT_EQ(state().code(), "ACC9");
    // Once the account is being followed, later changes need no further waiting: settle() is
    // enough for them to arrive.
    accounts->current.setValue(nullptr);
    settle();
    EXPECT_EQ(state().code(), "") << "signed out: no code";
    accounts->current.setValue(nt::makeAccount(QStringLiteral("a@tanvex.test"), std::nullopt));
    settle();
    EXPECT_EQ(state().code(), "") << "an account without a code empties it too";
}

TEST_F(ShareVMTest, SelectTabFlipsTheSelectionAndTheSameTabChangesNothing)
{
    open();
    int changes = 0;
    // Connected after open(), so the change made by the toolbar set-up is not counted.
    QObject::connect(vm.get(), &ShareVM::stateChanged, [&changes] { ++changes; });
    const ShareState before = state();

    send(ShareAction::SelectTab{Tab::Share});
    EXPECT_EQ(state().selectedTab(), Tab::Share);
    EXPECT_TRUE(state().tabs()[0].selected);
    EXPECT_FALSE(state().tabs()[1].selected);
    // Selecting a tab must leave the toolbar and the code alone.
    EXPECT_EQ(state().toolbar(), before.toolbar());
    EXPECT_EQ(state().code(), before.code());
    EXPECT_EQ(changes, 1);

    send(ShareAction::SelectTab{Tab::Share});
    EXPECT_EQ(changes, 1) << "an equal state is no change";
    send(ShareAction::SelectTab{Tab::Affiliate});
    // Going back to the first tab gives a state equal to the one at the start, so nothing else was
    // altered on the way.
    EXPECT_EQ(state(), before);
}

TEST_F(ShareVMTest, TheBackButtonPopsTheScreenOnlyAboveAnother)
{
    open();
    // The root and the share screen. The first press leaves one, and the second finds a stack it
    // must not shorten.
    ASSERT_EQ(routes.screens().size(), 2);
    state().toolbar().leadingAction->trigger();
    settle();
    EXPECT_EQ(routes.screens().size(), 1);
    // The fixture keeps the view model alive after its screen is popped, so its back button can
    // still be pressed.
    state().toolbar().leadingAction->trigger();
    settle();
    EXPECT_EQ(routes.screens().size(), 1) << "the last screen stays";
}

// --- the code check of ShareNow, ShareQR and CopyCode ---

struct CheckCase {
    const char* name;
    const char* code;
    // True when the action should go ahead, false when only the error may appear.
    bool passes;
};

// Takes the parameter interface instead of TestWithParam, which would bring in a second
// ::testing::Test base beside the fixture's.
class CodeCheckTest : public ShareVMTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CodeCheckTest, WithoutADecimalDigitEachActionOnlyShowsTheErrorFor4s)
{
    // With a link configured, a pop-up that does not open can be put down to the code check and
    // not to a missing link.
    config->keyedLinks.insert(QStringLiteral("share"), QStringLiteral("https://tanvex.test/invite"));
    const QString code = QString::fromUtf8(GetParam().code);
    for (const ShareAction& action : {ShareAction(ShareAction::ShareNow{}), ShareAction(ShareAction::ShareQR{}),
                                      ShareAction(ShareAction::CopyCode{})}) {
        SCOPED_TRACE(toString(action).toStdString());
        // One fixture serves three actions, so the previous view model is dropped and the pop-up
        // and the copied text are cleared before the next action is sent.
        vm.reset();
        openWithCode(code);
        routes.navigator->dismissPopUp();
        // Counted after opening, so the launch event does not disturb the comparison below.
        const auto userActions = actionsSent().size();
        appUtils->copied.clear();
        send(action);

        const std::optional<SnackBarInfo> shown = snackBars->message().value();
        if (GetParam().passes) {
            // CopyCode shows a success message of its own, so a snack bar is allowed here as long
            // as it is not an error.
            EXPECT_TRUE(!shown || shown->type != SnackBarInfo::Error);
            // Sharing opens a pop-up and copying fills the list; either one proves that the action
            // ran.
            EXPECT_TRUE(routes.popUp() != nullptr || !appUtils->copied.isEmpty()) << "the action went ahead";
        } else {
            ASSERT_TRUE(shown.has_value());
            EXPECT_EQ(shown->type, SnackBarInfo::Error);
            EXPECT_EQ(shown->text, textData(AppString::share_error_no_invite_code));
            EXPECT_EQ(shown->durationMs(), 4000);
            EXPECT_EQ(routes.popUp(), nullptr);
            EXPECT_TRUE(appUtils->copied.isEmpty());
            EXPECT_EQ(actionsSent().size(), userActions) << "no analytics event";
        }
        // 5000 ms is longer than the error's 4000 ms, so the next action starts without an old
        // message.
        advance(5000); // the snack bar's time runs out
    }
}

// "SuperscriptTwo" looks like a digit but is refused, while the Arabic-Indic digits pass: the same
// rule as in the digit table, seen here through the actions.
INSTANTIATE_TEST_SUITE_P(Codes, CodeCheckTest,
                         ::testing::Values(CheckCase{"Empty", "", false}, CheckCase{"Letters", "abc", false},
                                           CheckCase{"SuperscriptTwo", "\xC2\xB2", false},
                                           CheckCase{"LetterAndDigit", "a1", true},
                                           CheckCase{"ArabicIndicDigits", "\xD9\xA1\xD9\xA2", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The code mixes letters and digits: the check needs a single digit, yet the whole text has to
// reach the clipboard.
TEST_F(ShareVMTest, CopyCodeCopiesTheWholeCodeReportsAndSaysCopied)
{
    openWithCode(QStringLiteral("ab12"));
    const auto before = actionsSent().size();
    send(ShareAction::CopyCode{});
    EXPECT_EQ(appUtils->copied, QStringList{"ab12"});
    EXPECT_EQ(actionsSince(before), QStringList{"copy_text_click/Share"});
    const std::optional<SnackBarInfo> shown = snackBars->message().value();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, SnackBarInfo::success(textData(AppString::copied)));
}

// --- the share link ---

TEST_F(ShareVMTest, ShareNowReportsAndOpensTheInstructionsWithTheCodeAndTheLink)
{
    config->keyedLinks.insert(QStringLiteral("share"), QStringLiteral("https://h/p?a=1"));
    // The space shows the two forms the pop-up receives: the code as it is, "12 3", and the
    // encoded "12+3" inside the link.
    openWithCode(QStringLiteral("12 3"));
    const auto before = actionsSent().size();
    send(ShareAction::ShareNow{});
    EXPECT_EQ(actionsSince(before), QStringList{"share_now_click/Share"});
    EXPECT_EQ(routes.shownPopUp(),
              "ShareInstructionsArgs(code=12 3, link=https://h/p?a=1&source=Referral&platform=MacOS&inviteCode=12+3)");
}

TEST_F(ShareVMTest, ShareQROpensTheQRCodeOfTheLink)
{
    config->keyedLinks.insert(QStringLiteral("share"), QStringLiteral("https://h/p"));
    // The trailing "1" gets the code past the digit check; the characters before it exercise the
    // encoding on the way to the QR code.
    openWithCode(QString::fromUtf8("é&~1"));
    const auto before = actionsSent().size();
    send(ShareAction::ShareQR{});
    // Showing the QR code sends no analytics event, unlike ShareNow.
    EXPECT_EQ(actionsSince(before), QStringList{});
    EXPECT_EQ(routes.shownPopUp(), "QRArgs(qr=https://h/p?source=Referral&platform=MacOS&inviteCode=%C3%A9%26~1)");
}

TEST_F(ShareVMTest, WithoutAShareLinkShareNowStillReportsAndNothingOpens)
{
    // No entry at all and an entry of blanks have to behave alike.
    for (const std::optional<QString>& link :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        SCOPED_TRACE(link ? "blank link" : "no link");
        config->keyedLinks.clear();
        if (link) {
            config->keyedLinks.insert(QStringLiteral("share"), *link);
        }
        vm.reset();
        openWithCode(QStringLiteral("42"));
        const auto before = actionsSent().size();
        send(ShareAction::ShareNow{});
        send(ShareAction::ShareQR{});
        // Both actions are sent but one report is expected: ShareNow reports before it looks for
        // the link, and ShareQR does not report.
        EXPECT_EQ(actionsSince(before), QStringList{"share_now_click/Share"});
        EXPECT_EQ(routes.popUp(), nullptr);
        // A link that is not configured is a normal situation and leaves no failure behind, unlike
        // a link that is refused.
        EXPECT_TRUE(nonFatal.isEmpty());
    }
}

TEST_F(ShareVMTest, ALinkThatDoesNotParseEndsTheTaskWithANonFatalReport)
{
    config->keyedLinks.insert(QStringLiteral("share"), QStringLiteral("http://[oops"));
    // "42" passes the code check, so the failure comes from building the link.
    openWithCode(QStringLiteral("42"));
    send(ShareAction::ShareQR{});
    send(ShareAction::ShareNow{});
    EXPECT_EQ(routes.popUp(), nullptr);
    // One failure for each of the two actions, as each ran in a task of its own.
    EXPECT_EQ(nonFatal.size(), 2);
    EXPECT_TRUE(snackBars->message().value() == std::nullopt) << "nothing is shown";
    // The screen goes on.
    send(ShareAction::SelectTab{Tab::Share});
    // A failed task must not cancel the scope, or later actions would no longer be handled.
    EXPECT_EQ(state().selectedTab(), Tab::Share);
}

TEST_F(ShareVMTest, ALinkThatIsNotHttpsGivesNoLinkAndNoQRCode)
{
    // Unlike the link of the previous test, these fail on the scheme. The outcome is the same: a
    // reported failure and no pop-up.
    for (const char* link : {"javascript:alert(document.cookie)//?", "http://h/invite"}) {
        SCOPED_TRACE(link);
        config->keyedLinks.insert(QStringLiteral("share"), QString::fromLatin1(link));
        vm.reset();
        // The list grows over the whole test, so it is emptied to count this link's failures
        // alone.
        nonFatal.clear();
        openWithCode(QStringLiteral("42"));
        send(ShareAction::ShareQR{});
        send(ShareAction::ShareNow{});
        EXPECT_EQ(routes.popUp(), nullptr);
        EXPECT_EQ(nonFatal.size(), 2);
    }
}

// --- the affiliate bubble and support ---

TEST_F(ShareVMTest, TheInfoButtonWithoutAnAnchorListeningAsksTheScreenAtOnce)
{
    open();
    collectEvents();
    // Lets the collector start before the button is pressed, so that it is listening when the
    // event is sent.
    settle();
    // Nobody collects the responder's requests here, and the event still has to come: sending a
    // request must not wait for a listener.
    triggerInfo();
    settle();
    EXPECT_EQ(*collected, QStringList{"AffiliateInstructionRequest"});
    triggerInfo();
    settle();
    // A second press asks again; the request is not limited to once per screen.
    EXPECT_EQ(collected->size(), 2);
}

TEST_F(ShareVMTest, AnAnchorCollectingTheRequestsTakesOneBeforeTheScreenIsAsked)
{
    open();
    collectEvents();
    // Taken from the toolbar, as an anchor would get it, and not from the view model.
    auto responder = state().toolbar().trailingAction->accentResponderInfo;
    ASSERT_NE(responder, nullptr);
    int requests = 0;
    testScope.launch([responder, &requests]() -> co::Task<void> {
        co_await responder->requests().collect([&requests](const common::presentation::AccentRequest&) { ++requests; });
    });
    settle();
    triggerInfo();
    settle();
    // One press gives exactly one request to the anchor and one event to the screen.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(*collected, QStringList{"AffiliateInstructionRequest"});
}

TEST_F(ShareVMTest, TheScreensAnswerAndTheAnchorsAnswerShowTheAffiliateBubbleThere)
{
    open();
    const AccentInfo measured = anchorAt(300, 12); // pictures compare by identity
    send(ShareAction::AffiliateInstructionAccentReady{measured});
    const auto shown = accent->message().value();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->type, common::accent::AccentMessageItem::Type::AffiliateInstructions);
    EXPECT_EQ(shown->accentInfo, measured);
    // The view model sets just the anchor and the type, so these values come from the item itself.
    EXPECT_EQ(shown->vPlacement, common::accent::AccentMessageItem::VerticalPlacement::Below) << "the defaults";
    EXPECT_TRUE(shown->outSideDismissable);

    const AccentInfo other = anchorAt(10, 20);
    // The anchor's answer skips sendAction() and calls through to the bubble directly, so no
    // settle is needed before the check.
    state().toolbar().trailingAction->accentResponderInfo->sendInfo(other);
    EXPECT_EQ(accent->message().value()->accentInfo, other) << "one bubble at a time: the new one replaces it";
}

TEST_F(ShareVMTest, TheMainButtonAndTheBubblesSupportButtonOpenAffiliateSupport)
{
    open();
    send(ShareAction::AffiliateSupport{});
    EXPECT_EQ(support->affiliateSupportOpened, 1);

    // Sent while the view model is not yet following the bubbles, so it must have no effect.
    accent->sendAction(common::accent::AffiliateSupport{});
    settle();
    EXPECT_EQ(support->affiliateSupportOpened, 1) << "the bubble's actions are followed from 0.5 s on";
    advance(500);
    accent->sendAction(common::accent::AffiliateSupport{});
    settle();
    // Two and not three: the early action was lost and is not delivered late once the following
    // begins.
    EXPECT_EQ(support->affiliateSupportOpened, 2);
    // The general support must stay closed; only the affiliate one is asked for.
    EXPECT_EQ(support->supportOpened, 0);
}

TEST_F(ShareVMTest, AToolbarCopyThatOutlivesTheViewModelDoesNothing)
{
    open();
    // The copy keeps the toolbar's button and its responder alive after the view model is gone.
    const ShareState kept = state();
    vm.reset();
    lifecycle->onDestroy();
    settle();
    // Both ways back are tried: the button stops at its check of the cancelled scope, and the
    // answer stops at the detached responder.
    kept.toolbar().trailingAction->trigger();
    kept.toolbar().trailingAction->accentResponderInfo->sendInfo(anchorAt(1, 1));
    settle();
    EXPECT_FALSE(accent->message().value().has_value());
}

// --- the records ---

TEST(ShareStateTest, TextFormEqualityAndTheSelectedTab)
{
    const ShareState state;
    EXPECT_EQ(state.selectedTab(), Tab::Affiliate);
    EXPECT_EQ(state, ShareState());
    // withCode() returns a changed copy; the const original stays as it was.
    EXPECT_NE(state, state.withCode(QStringLiteral("1")));
    EXPECT_EQ(state.withSelectedTab(Tab::Share).selectedTab(), Tab::Share);
    EXPECT_TRUE(state.toString().startsWith(u"ShareState(toolbar=ToolbarState(")) << state.toString().toStdString();
    EXPECT_TRUE(state.toString().endsWith(u", code=)")) << state.toString().toStdString();
    EXPECT_TRUE(state.toString().contains(u"type=Affiliate, selected=true")) << state.toString().toStdString();
    EXPECT_EQ(state.hashCode(), ShareState().hashCode());

    // The initial tabs have Affiliate selected. Clearing that leaves no tab selected, and the
    // constructor has to refuse such a list.
    QList<common::presentation::TabInfo> none = ShareState::initialTabs();
    none[1].selected = false;
    EXPECT_THROW(ShareState(common::presentation::ToolbarState::hidden, none, QString()), std::invalid_argument);
}

TEST(ShareActionTest, TextForms)
{
    EXPECT_EQ(toString(ShareAction::ShareNow{}), "ShareNow");
    EXPECT_EQ(toString(ShareAction::CopyCode{}), "CopyCode");
    EXPECT_EQ(toString(ShareAction::SelectTab{Tab::Share}), "SelectTab(tab=Share)");
    // The text gives the size of the picture, the 40 x 40 that anchorAt() draws, and not its
    // content.
    EXPECT_EQ(
        toString(ShareAction::AffiliateInstructionAccentReady{anchorAt(3, 4)}),
        "AffiliateInstructionAccentReady(info=AccentInfo(imageTopStart=(3, 4), imageSize=40 x 40, dpSize=false))");
    // Actions compare by kind and content: two separately built selections of the same tab are
    // equal, and another tab makes them differ.
    EXPECT_EQ(ShareAction(ShareAction::SelectTab{Tab::Share}), ShareAction(ShareAction::SelectTab{Tab::Share}));
    EXPECT_NE(ShareAction(ShareAction::SelectTab{Tab::Share}), ShareAction(ShareAction::SelectTab{Tab::Affiliate}));
}

TEST(ShareVMPreviewTest, FollowsSelectTabOnly)
{
    co::ScopedVirtualClock clock;
    ShareVM::Preview preview;
    EXPECT_EQ(preview.stateValue().code(), "123456");
    // Neither call may change the sample state; the check of the code at the end covers both.
    preview.shareNow();
    preview.copyCode();
    // The tab goes in as a number, the way QML passes it. The state is read right after without a
    // settle, because the preview applies the selection at once.
    preview.selectTab(static_cast<int>(Tab::Share));
    EXPECT_EQ(preview.stateValue().selectedTab(), Tab::Share);
    EXPECT_EQ(preview.stateValue().code(), "123456");
}

} // namespace
} // namespace tanvex::app::ui::share
