/*
 * Drives the real pop-up view model against fakes and checks what reaches them. open() builds the
 * texts, shows the pop-up and makes the view model; send() passes one action and runs the work it
 * starts; the tests then look at the clipboard, the sharing picker, the snackbars, the analytics
 * and the state. Time is virtual, so nothing happens between steps until settle() runs it. The
 * fakes belong to the fixture, so a second open() in one test adds to the same records.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/resources/AppString.h"
#include "app/resources/TestStrings.h"
#include "app/ui/menu/testing/MenuFakes.h"
#include "app/ui/share/instructions/ShareInstructionsVM.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/component/Lifecycle.h"
#include "common/presentation/text/StringsManager.h"
#include "common/presentation/text/tests/TextFakes.h"
#include "tests/support/CaseText.h"

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
// GoogleTest finds this overload through QString's own namespace, the global one, so it has to
// stand outside the project's namespaces. The macro keeps a second definition out when another
// source in the same translation unit has already made one.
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
namespace pt = common::presentation::tests;

// Fixed answers for the analytics object, which needs an identity to be built. The assertions
// compare just the action and its group, so none of these values shows up in an expected result.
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
    [[nodiscard]] common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("zem"); }
};

// The English texts of the guide's keys in the app's resolver, less `missing`.
QHash<QString, QHash<QString, QString>> guideTexts(std::optional<AppString> missing = std::nullopt)
{
    QHash<QString, QHash<QString, QString>> table;
    for (const AppString entry : {AppString::share_instructions_intro, AppString::share_instructions_step_1_with_link,
                                  AppString::share_instructions_step_2, AppString::share_instructions_step_3}) {
        // An empty optional equals no entry, so by default the four texts go in; naming one leaves
        // that key out of the table and the resolver cannot supply it.
        if (entry != missing) {
            // The language must be the one the fake locale manager reports in open(), "en", or the
            // lookups would find nothing.
            table.insert(QString(key(entry)), {{QStringLiteral("en"), testStrings().at(entry)}});
        }
    }
    return table;
}

// Members are built from top to bottom and destroyed in reverse, and several initialisers use the
// members above them, so their order matters.
class ShareInstructionsVMTest : public ::testing::Test {
protected:
    ShareInstructionsVMTest()
    {
        // The sink is global to the process and captures this fixture, so the destructor has to
        // replace it before the fixture goes away.
        common::app::setNonFatalSink([this](std::exception_ptr e) { nonFatal.append(e); });
    }
    ~ShareInstructionsVMTest() override
    {
        // The view model is let go first, then its lifecycle ends and the scope is cancelled.
        // Settling afterwards lets cancelled work unwind while the fakes still exist, and the sink
        // is put back last so that a failure during this still lands in nonFatal.
        vm.reset();
        lifecycle->onDestroy();
        scope.cancel();
        settle();
        common::app::setNonFatalSink(common::app::logNonFatal);
    }

    // The default code holds characters that a link must escape: "ab<1>" is the code and
    // "ab%3C1%3E" its form in the link. A guide that mixed up the two, or escaped the code, would
    // fail the comparison. The returned reference lasts until vm is reset or open() is called
    // again.
    ShareInstructionsVMImpl& open(QString code = QStringLiteral("ab<1>"),
                                  QString link = QStringLiteral("https://tanvex.test/i?inviteCode=ab%3C1%3E"),
                                  std::optional<AppString> missing = std::nullopt)
    {
        auto utils = std::make_shared<pt::CountingAppUtils>();
        // Made afresh for each opening, because the table of texts depends on `missing`.
        strings = std::make_shared<common::presentation::StringsManager>(
            std::make_shared<pt::FakeLocaleManager>(QStringLiteral("en")), utils, std::make_shared<pt::FakeOverrides>(),
            std::vector<std::shared_ptr<common::presentation::TextResolver>>{
                std::make_shared<pt::TableResolver>(QStringLiteral("common_xpl"), guideTexts(missing), utils)},
            scope);
        auto args = std::make_shared<const navigation::ShareInstructionsArgs>(std::move(code), std::move(link));
        // The pop-up must be on the navigator before Close is sent, or there would be nothing to
        // dismiss. The view model gets the same arguments object.
        routes.navigator->showPopUp(args);
        vm = common::presentation::makeViewModel<ShareInstructionsVMImpl>(context, args, browser, routes.navigator,
                                                                          userActions, appUtils, strings,
                                                                          snackBars.manager);
        settle();
        return *vm;
    }
    void settle() { co::settle(*clock); }
    void send(ShareInstructionsAction action)
    {
        // sendAction returns before the action is handled, so without settling the checks after it
        // would look at the old state.
        vm->sendAction(std::move(action));
        settle();
    }
    // One "action/actionGroup" entry for each user action, in the order of the table, for example
    // "copy_text_click/Share".
    QStringList actionsSent() const
    {
        QStringList out;
        for (const auto& e : analytics->table(QStringLiteral("UserAction"))) {
            out.append(e.trackingValues.value(u"action") + u'/' + e.trackingValues.value(u"actionGroup"));
        }
        return out;
    }
    // Puts the guide together without the view model's help, so that a wrong separator or order
    // there shows as a difference. The link follows a single line break; the other parts are set
    // apart by an empty line.
    static QString expectedGuide(const QString& code, const QString& link)
    {
        return testStrings().at(AppString::share_instructions_intro) + "\n\n" +
               testStrings().at(AppString::share_instructions_step_1_with_link) + "\n" + link + "\n\n" +
               QString(testStrings().at(AppString::share_instructions_step_2)).replace(QStringLiteral("%s"), code) +
               "\n\n" + testStrings().at(AppString::share_instructions_step_3);
    }

    // Declared first so that it is in place before the scope and the routes are made and outlives
    // them.
    co::ScopedVirtualClock clock;
    co::CoroutineScope scope = co::CoroutineScope::create(true);
    QList<std::exception_ptr> nonFatal;
    nt::RouteHarness routes{{std::make_shared<const navigation::WWRootArgs>(QStringList{})}};
    std::shared_ptr<MacIdentity> identity = std::make_shared<MacIdentity>();
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    // Takes analytics and identity by value while the fixture is being built, so both must be
    // declared above it.
    std::shared_ptr<const common::tracking::UserActionAnalytics> userActions =
        std::make_shared<common::tracking::UserActionAnalytics>(analytics, identity);
    std::shared_ptr<nt::FakeAppUtils> appUtils = std::make_shared<nt::FakeAppUtils>();
    std::shared_ptr<nt::FakeExternalBrowser> browser = std::make_shared<nt::FakeExternalBrowser>();
    std::shared_ptr<common::presentation::StringsManager> strings;
    menu::testing::RecordedSnackBars snackBars;
    // Already created and resumed when the context below receives it, so the view model starts in
    // a running component.
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle = [] {
        auto l = std::make_shared<common::component::LifecycleRegistry>();
        l->onCreate();
        l->onResume();
        return l;
    }();
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::shared_ptr<ShareInstructionsVMImpl> vm;
};

TEST_F(ShareInstructionsVMTest, OpensWithTheArgumentsNotCopiedAndCountsTheOpening)
{
    open(QStringLiteral("abc"), QStringLiteral("https://l"));
    EXPECT_EQ(vm->stateValue(), (ShareInstructionsState{QStringLiteral("https://l"), QStringLiteral("abc"), false}));
    EXPECT_EQ(actionsSent(), QStringList{"share_popup_open/Share"});
    EXPECT_EQ(vm->stateValue().toString(), "ShareInstructionsState(link=https://l, code=abc, copied=false)");
}

TEST_F(ShareInstructionsVMTest, CopyPutsTheWholeGuideWithTheLinkOnItsOwnLineAndMarksItCopied)
{
    open();
    send(ShareInstructionsAction::CopyInvitationText{});
    const QString guide =
        expectedGuide(QStringLiteral("ab<1>"), QStringLiteral("https://tanvex.test/i?inviteCode=ab%3C1%3E"));
    EXPECT_EQ(appUtils->copied, QStringList{guide});
    // The line breaks on both sides prove that the link has a line to itself, with no text or
    // punctuation attached to it.
    EXPECT_TRUE(guide.contains(u":\nhttps://tanvex.test/i?inviteCode=ab%3C1%3E\n\n2. ")) << "the link's own line";
    EXPECT_TRUE(guide.endsWith(QStringLiteral("signing up: ab<1>\n\n") +
                               testStrings().at(AppString::share_instructions_step_3)))
        << "the code goes in unchanged, digits or not";
    EXPECT_TRUE(vm->stateValue().copied);
    EXPECT_EQ(actionsSent(), (QStringList{"share_popup_open/Share", "copy_text_click/Share"}));

    // The state is already marked copied here; the second press must still write to the clipboard
    // and report again.
    send(ShareInstructionsAction::CopyInvitationText{});
    EXPECT_EQ(appUtils->copied.size(), 2);
    EXPECT_TRUE(vm->stateValue().copied);
    EXPECT_EQ(actionsSent().count("copy_text_click/Share"), 2) << "every copy is reported";
}

TEST_F(ShareInstructionsVMTest, ShareHandsTheSameGuideToThePickerAndLeavesCopiedAlone)
{
    open();
    send(ShareInstructionsAction::ShareInvitation{});
    EXPECT_EQ(browser->shared,
              QStringList{expectedGuide(QStringLiteral("ab<1>"),
                                        QStringLiteral("https://tanvex.test/i?inviteCode=ab%3C1%3E"))});
    // With a picker at hand the clipboard is not touched, so the button must not claim that the
    // guide was copied.
    EXPECT_TRUE(appUtils->copied.isEmpty());
    EXPECT_FALSE(vm->stateValue().copied);
    EXPECT_EQ(actionsSent(), (QStringList{"share_popup_open/Share", "share_with_one_click/Share"}));
    EXPECT_TRUE(snackBars.shown.isEmpty());
}

TEST_F(ShareInstructionsVMTest, WithoutAPickerShareCopiesTheGuideAndSaysItIsCopied)
{
    // The fake still records the text it is offered, then reports that there is no picker, which
    // is what sends the view model to the clipboard.
    browser->sharingPicker = false;
    open();
    send(ShareInstructionsAction::ShareInvitation{});
    // Checked first because two empty lists would also satisfy the comparison below.
    ASSERT_EQ(browser->shared.size(), 1);
    EXPECT_EQ(appUtils->copied, browser->shared);
    EXPECT_TRUE(vm->stateValue().copied);
    EXPECT_EQ(snackBars.shown, QStringList{QStringLiteral("share_no_picker_guide_copied")}) << "the user is not told why";
    EXPECT_EQ(actionsSent(), (QStringList{"share_popup_open/Share", "share_with_one_click/Share"}))
        << "no copy event: the user pressed share";
}

TEST_F(ShareInstructionsVMTest, CloseDismissesThePopUpAndANewOneStartsUncopied)
{
    open();
    send(ShareInstructionsAction::CopyInvitationText{});
    ASSERT_NE(routes.popUp(), nullptr);
    send(ShareInstructionsAction::Close{});
    EXPECT_EQ(routes.popUp(), nullptr);

    // A new view model gets its own state, while the analytics fake keeps the events of the first,
    // so the openings add up to 2.
    vm.reset();
    open();
    EXPECT_FALSE(vm->stateValue().copied);
    EXPECT_EQ(actionsSent().count("share_popup_open/Share"), 2);
}

TEST_F(ShareInstructionsVMTest, ATextThatCannotBeReadCopiesAndSharesNothing)
{
    // The missing text is the last one of the guide: the three before it can be read, and even so
    // no partial guide may get out.
    open(QStringLiteral("123"), QStringLiteral("https://l"), AppString::share_instructions_step_3);
    send(ShareInstructionsAction::CopyInvitationText{});
    send(ShareInstructionsAction::ShareInvitation{});
    EXPECT_TRUE(appUtils->copied.isEmpty());
    EXPECT_TRUE(browser->shared.isEmpty());
    EXPECT_FALSE(vm->stateValue().copied);
    // One failure for each of the two actions; opening the pop-up adds none.
    EXPECT_EQ(nonFatal.size(), 2);
    EXPECT_EQ(actionsSent(),
              (QStringList{"share_popup_open/Share", "copy_text_click/Share", "share_with_one_click/Share"}))
        << "the events go out before the texts are read";
}

TEST(ShareInstructionsRecordsTest, ActionNamesAndThePreview)
{
    EXPECT_EQ(toString(ShareInstructionsAction::CopyInvitationText{}), "CopyInvitationText");
    EXPECT_EQ(toString(ShareInstructionsAction::ShareInvitation{}), "ShareInvitation");
    EXPECT_EQ(toString(ShareInstructionsAction::Close{}), "Close");
    co::ScopedVirtualClock clock;
    ShareInstructionsVM::Preview preview;
    // The preview's sendAction has an empty body, so no work is started and there is nothing to
    // settle before the check.
    preview.copyInvitationText();
    EXPECT_FALSE(preview.stateValue().copied);
    EXPECT_EQ(preview.stateValue().code, "123456");
}

} // namespace
} // namespace tanvex::app::ui::share
