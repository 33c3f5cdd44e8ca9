// The FAQ's state and view model on virtual time, in a stack whose FAQ entry gets the real view
// model; the services are fakes that record what they were asked.
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/faq/viewmodels/FaqVMImpl.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/remote_config/store/Links.h"
#include "common/ui/support/testing/SupportFakes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tanvex::app::ui::faq {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;
using co::Task;
using common::presentation::SnackBarInfo;
using common::remote_config::LinkType;
using common::text::TextData;
using common::text::TextResourceWithStringArgs;
using common::utils::Platform;

// Records the support requests; `failure`, when set, is thrown by the e-mail request.
class RecordingSupportNavigator final : public common::support::SupportNavigator {
public:
    QStringList calls;
    std::optional<QString> failure;

    Task<void> navigateToSupport(std::optional<common::questionnaire::SupportQuestionRequest> request) override
    {
        // A call without a request is recorded as plain "support", one with a request as "support
        // " and its id.
        calls.append(request ? QStringLiteral("support ") + request->id : QStringLiteral("support"));
        co_return;
    }
    Task<void> navigateToAffiliateSupport() override { co_return; }
    Task<void> createAndOpenNewTicket(QStringList, std::optional<QString>) override { co_return; }
    Task<void> openEmailSupport() override
    {
        // Thrown before anything is recorded, so a failed mail request leaves no trace in calls.
        if (failure) {
            throw std::runtime_error(failure->toStdString());
        }
        calls.append(QStringLiteral("email"));
        co_return;
    }
    void openArticle(const QString& id) override { calls.append(QStringLiteral("article ") + id); }
    Task<QString> supportSubject() override { co_return QString(); }
};

// A button reads as its text key, an arrow and its action, and a missing one as a dash, so a whole
// item fits one comparable line.
QString describe(const std::optional<FaqItemButton>& button)
{
    return button ? common::text::toString(button->text) + QStringLiteral("->") + toString(button->action)
                  : QStringLiteral("-");
}

// "title | description | main | secondary" of an item, texts by key.
QString describe(const FaqItem& item)
{
    return common::text::toString(item.title) + QStringLiteral(" | ") + common::text::toString(item.description) +
           QStringLiteral(" | ") + describe(item.mainOption) + QStringLiteral(" | ") + describe(item.secondaryOption);
}

TEST(FaqStateTest, TheTwentyQuestionsWithTheirButtonsOnTheDesktop)
{
    const FaqState state =
        buildFaqState(QStringLiteral("help@site.test"), common::presentation::Callback(), Platform::MacOS);
    // A fatal check, because the loop below indexes all twenty items.
    ASSERT_EQ(state.items.size(), 20);
    const QStringList expected{
        "faq_title_1 | faq_description_1help@site.test | faq_main_option_1_macos->CopyEmailSupport | "
        "faq_secondary_option_1->EmailSupport",
        "faq_title_2 | faq_description_2help@site.test | faq_main_option_2_macos->CopyEmailSupport | "
        "faq_secondary_option_2->EmailSupport",
        "faq_title_3 | faq_description_3help@site.test | faq_main_option_3->CopyEmailSupport | -",
        "faq_title_4 | faq_description_4 | faq_main_option_4->CurrentVersion | -",
        "faq_title_10 | subscriptions_accent_message_refund_policy | - | -",
        "faq_title_11 | faq_description_11 | faq_main_option_11->OfficialWebsite | "
        "faq_secondary_option_11->CopyOfficialWebsiteLink",
    };
    const QList<int> withButtonsOrSpecial{1, 2, 3, 4, 10, 11};
    // Question numbers start at 1, list indexes at 0. Number 10 is at index 4 of the special list
    // and takes expected[4]; number 5 is not in it, so the plain pattern applies: faq_title_5 |
    // faq_description_5 | - | -.
    for (int n = 1; n <= 20; ++n) {
        const QString got = describe(state.items[n - 1]);
        const qsizetype special = withButtonsOrSpecial.indexOf(n);
        const QString want =
            special >= 0 ? expected[special] : QStringLiteral("faq_title_%1 | faq_description_%1 | - | -").arg(n);
        EXPECT_EQ(got, want) << "item " << n;
    }
    // The address is the answers' one argument, in the app's resolver.
    EXPECT_EQ(state.items[0].description,
              TextData(TextResourceWithStringArgs{"faq_description_1", "common_xpl", {"help@site.test"}}));
    EXPECT_EQ(state.toolbar.title, textData(AppString::faq_toolbar_title));
    EXPECT_EQ(state.toolbar.iosBackTitle, textData(AppString::faq_toolbar_title));
    EXPECT_TRUE(state.toolbar.leadingAction.has_value());
    EXPECT_FALSE(state.toolbar.trailingAction.has_value());
}

TEST(FaqStateTest, OnThePhonesTheFirstTwoAnswersOfferSupportInTheApp)
{
    // Compared with the desktop, the first two main buttons lose the _macos text and open support
    // where the desktop copies the address; the third question's button is the same on all three
    // platforms.
    for (const Platform platform : {Platform::Android, Platform::IOS}) {
        const FaqState state = buildFaqState(QStringLiteral("a@b.test"), common::presentation::Callback(), platform);
        EXPECT_EQ(describe(state.items[0].mainOption), "faq_main_option_1->InAppSupport");
        EXPECT_EQ(describe(state.items[1].mainOption), "faq_main_option_2->InAppSupport");
        EXPECT_EQ(describe(state.items[1].secondaryOption), "faq_secondary_option_2->EmailSupport");
        EXPECT_EQ(describe(state.items[2].mainOption), "faq_main_option_3->CopyEmailSupport");
    }
}

// Runs the real view model on a virtual clock with fake services. A test calls open, then send for
// each action, and reads what the fakes, snackbars and nonFatal have collected. Members are
// created in their declared order, so clock and appScope exist before snackBar, which is given the
// scope.
class FaqVMTest : public ::testing::Test {
protected:
    FaqVMTest()
    {
        common::utils::setIdentity(std::make_shared<common::support::testing::TestIdentity>());
        // Exceptions reported by the app are rethrown here and kept as text, so a test can tell a
        // reported failure from a silent one.
        common::app::setNonFatalSink([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                nonFatal.append(QString::fromUtf8(ex.what()));
            }
        });
        // Keeps the text of each message the snack bar shows, not of each one asked for; an empty
        // value means nothing is on show and is left out.
        m_watch.launch([this]() -> Task<void> {
            co_await snackBar->message().asFlow().collect([this](std::optional<SnackBarInfo> m) {
                if (m) {
                    snackbars.append(common::text::toString(m->text));
                }
            });
        });
    }
    ~FaqVMTest() override
    {
        // The watcher and the screens end before the scope, and settle then lets the cancelled
        // tasks unwind while the clock and the fakes still exist. The sink is cleared last because
        // it captures this.
        m_watch->cancel();
        routes.reset();
        appScope.cancel();
        settle();
        common::app::setNonFatalSink({});
    }

    // Opens the FAQ on the splash screen (or alone).
    void open(bool alone = false)
    {
        // routes is assigned only when the harness is complete, yet the factory uses
        // routes->navigator. That works because the first stack holds just the splash screen, for
        // which the factory returns null before touching routes; the FAQ entry is pushed
        // afterwards.
        routes = std::make_unique<nt::RouteHarness>(
            std::vector<nt::RouteHarness::ScreenPtr>{navigation::CNSplashArgs::instance()},
            [this](const nt::RouteHarness::ScreenPtr& c,
                   std::shared_ptr<common::component::ComponentContext> context) -> std::shared_ptr<QObject> {
                auto args = std::dynamic_pointer_cast<const navigation::FaqArgs>(c);
                if (!args) {
                    return nullptr;
                }
                return common::presentation::makeViewModel<FaqVMImpl>(std::move(context), args, browser, support,
                                                                      config, appUtils, routes->navigator, snackBar);
            });
        const nt::RouteHarness::ScreenPtr args =
            std::make_shared<const navigation::FaqArgs>(QStringLiteral("a@b.test"));
        using Configs = common::navigation::StackNavigation<navigation::ScreenVMArgs>::Configs;
        routes->stackNavigation->navigate(
            [args, alone](const Configs& stack) {
                Configs next = alone ? Configs{} : stack;
                next.push_back(args);
                return next;
            },
            {});
        settle();
    }
    [[nodiscard]] std::shared_ptr<FaqVM> vm() const
    {
        // Null when the top entry is not the FAQ, for instance after Back has popped it, so it is
        // to be used only with the FAQ on top.
        return std::dynamic_pointer_cast<FaqVM>(routes->stack->current().active().instance);
    }
    void send(FaqAction action)
    {
        // sendAction only starts a task; settle runs it, so the results can be checked right
        // after.
        vm()->sendAction(action);
        settle();
    }
    void settle() { co::settle(*clock); }

    co::ScopedVirtualClock clock;
    co::CoroutineScope appScope = co::CoroutineScope::create(true);
    std::shared_ptr<nt::FakeExternalBrowser> browser = std::make_shared<nt::FakeExternalBrowser>();
    std::shared_ptr<RecordingSupportNavigator> support = std::make_shared<RecordingSupportNavigator>();
    std::shared_ptr<nt::FakeConfigStore> config = std::make_shared<nt::FakeConfigStore>();
    std::shared_ptr<nt::FakeAppUtils> appUtils = std::make_shared<nt::FakeAppUtils>();
    std::shared_ptr<common::presentation::SnackBarManager> snackBar =
        std::make_shared<common::presentation::SnackBarManager>(std::make_shared<nt::FakeLocaleManager>(),
                                                                std::make_shared<nt::FakeTextReader>(), appScope);
    std::unique_ptr<nt::RouteHarness> routes;
    QStringList snackbars;
    QStringList nonFatal;

private:
    co::OwnedScope m_watch;
};

TEST_F(FaqVMTest, CopyingTheSupportAddressTakesTheConfiguredOneElseTheBuiltInOneAndSaysSo)
{
    open();
    send(FaqAction::CopyEmailSupport);
    // Asked for while no e-mail link is configured, so it is the same built-in address the first
    // copy received; after the next line it would be the configured one.
    const QString builtIn = co::runTest(*clock, common::remote_config::emailSupportLink(config));
    config->links->value.setValue({{{LinkType::Email, QStringLiteral("desk@site.test")}}});
    send(FaqAction::CopyEmailSupport);
    // snackbars holds what was on show, so virtual time moves on to let both messages have their
    // turn.
    clock->advanceBy(10'000);
    settle();
    EXPECT_EQ(appUtils->copied, (QStringList{builtIn, "desk@site.test"}));
    EXPECT_EQ(snackbars, (QStringList{"copied", "copied"}));
}

TEST_F(FaqVMTest, TheOfficialWebsiteOpensOrIsCopiedOnlyWhenConfigured)
{
    open();
    send(FaqAction::OfficialWebsite);
    send(FaqAction::CopyOfficialWebsiteLink);
    // Time passes before the checks for nothing, so a message that came late would be noticed.
    clock->advanceBy(10'000);
    settle();
    // Nothing copied: nothing claims it was.
    EXPECT_TRUE(browser->urls.isEmpty());
    EXPECT_TRUE(appUtils->copied.isEmpty());
    EXPECT_TRUE(snackbars.isEmpty());

    // Set with the screen already open: the links are read at each action, so the same view model
    // picks it up.
    config->links->value.setValue({{{LinkType::OfficialWebSite, QStringLiteral("https://site.test/login")}}});
    send(FaqAction::OfficialWebsite);
    send(FaqAction::CopyOfficialWebsiteLink);
    settle();
    EXPECT_EQ(browser->urls, QStringList{"https://site.test/login"});
    EXPECT_EQ(appUtils->copied, QStringList{"https://site.test/login"});
    EXPECT_EQ(snackbars, QStringList{"copied"});
}

TEST_F(FaqVMTest, SupportMailAndTheVersionArticleGoThroughTheSupportNavigator)
{
    open();
    send(FaqAction::InAppSupport);
    send(FaqAction::EmailSupport);
    send(FaqAction::CurrentVersion);
    // In-app support is asked for without a request, so it appears without an id. It is started in
    // a second task, which the settle in send also runs before the mail is requested.
    EXPECT_EQ(support->calls, (QStringList{"support", "email", "article 12439350312210"}));
    EXPECT_TRUE(appUtils->copied.isEmpty());
    EXPECT_TRUE(nonFatal.isEmpty()) << nonFatal.join(u'|').toStdString();
}

TEST_F(FaqVMTest, AFailingActionEndsItsOwnTaskOnlyAndIsReported)
{
    open();
    support->failure = QStringLiteral("mail refused");
    send(FaqAction::EmailSupport);
    send(FaqAction::CurrentVersion);
    // The failed mail appears only here; the article opened afterwards shows that the view model's
    // scope still takes actions.
    EXPECT_EQ(nonFatal, QStringList{"mail refused"});
    EXPECT_EQ(support->calls, QStringList{"article 12439350312210"});
}

TEST_F(FaqVMTest, BackPopsTheScreenButLeavesAStackOfOne)
{
    open();
    vm()->stateValue().toolbar.leadingAction->action();
    settle();
    EXPECT_EQ(routes->configurations().size(), 1U);

    open(true);
    vm()->stateValue().toolbar.leadingAction->action();
    settle();
    ASSERT_EQ(routes->configurations().size(), 1U);
    // A count of one would also fit a stack left with the wrong screen, so the entry itself must
    // be the FAQ.
    EXPECT_NE(std::dynamic_pointer_cast<const navigation::FaqArgs>(routes->configurations().front()), nullptr);
}

} // namespace
} // namespace tanvex::app::ui::faq
