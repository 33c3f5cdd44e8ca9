// The questionnaire walked on virtual time over a real stack: the app's support core opens the
// first level, every level entry gets the real view model (its language switcher from the
// registry), the router is a fake that records the requests filed.
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVMImpl.h"
#include "app/ui/support/SupportNavigationCoreImpl.h"
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVMImpl.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/di/Registry.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tanvex::app::ui::support {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;
using co::Task;
using common::questionnaire::SupportQuestionRequest;
using A = SupportQuestionnaireAction;

// Builds a node with an English text and, only when `zh` is given, a Chinese one, so that a test
// can tell a translated text from one that falls back to English.
SupportQuestionRequest node(const char* id, const char* en, std::optional<QString> tag = std::nullopt,
                            std::vector<SupportQuestionRequest> options = {}, const char* zh = nullptr)
{
    common::utils::TextVariantContainer text;
    text.insert(QStringLiteral("en"), QString::fromUtf8(en));
    if (zh) {
        text.insert(QStringLiteral("zh"), QString::fromUtf8(zh));
    }
    return {QString::fromLatin1(id), text, 1, std::nullopt, std::nullopt, std::move(tag), std::move(options)};
}

// Level 1: "connection" (untagged) -> level 2: "slow" (tagged), "other_connection_issues"
// (tagged), "deep" (untagged) -> level 3: "deep_leaf" (tagged). Level 1 also has "payment"
// (tagged) and "other_usage_issues" (untagged, one tagged option).
SupportQuestionRequest tree()
{
    // Only the root, "connection" and "slow" have a Chinese text; the other nodes show the
    // fallback after a change of language.
    SupportQuestionRequest root =
        node("root", "Support", std::nullopt,
             {node("connection", "Connection", std::nullopt,
                   {node("slow", "Slow", QStringLiteral("slow_speed"), {}, "慢"),
                    node("other_connection_issues", "Other", QStringLiteral("other_connection")),
                    node("deep", "Deep", std::nullopt, {node("deep_leaf", "Deep leaf", QStringLiteral("deep_tag"))})},
                   "连接"),
              node("payment", "Payment", QStringLiteral("payment_tag")),
              node("other_usage_issues", "Other usage", std::nullopt,
                   {node("usage_a", "Usage A", QStringLiteral("u_a"))})},
             "客服");
    common::utils::TextVariantContainer instruction;
    instruction.insert(QStringLiteral("en"), QStringLiteral("What is the problem?"));
    // The root alone gets an instruction, which leaves the deeper levels as the case without one.
    root.instruction = instruction;
    return root;
}

// Records the requests; while `gate` is set each waits for it; `failure` is thrown once.
class TicketRouter final : public common::support::SupportNavigator {
public:
    // One entry for each request that did not fail: the tags joined by commas, a colon and the
    // message, as in "payment_tag:Payment".
    QStringList tickets;
    std::shared_ptr<co::CompletableSignal> gate;
    std::optional<QString> failure;

    Task<void> navigateToSupport(std::optional<SupportQuestionRequest>) override { co_return; }
    Task<void> navigateToAffiliateSupport() override { co_return; }
    Task<void> createAndOpenNewTicket(QStringList extraTags, std::optional<QString> message) override
    {
        // The exchange empties `failure` while reading it, so the next call goes through. Throwing
        // before the append keeps a failed request out of `tickets`.
        if (auto f = std::exchange(failure, std::nullopt)) {
            throw std::runtime_error(f->toStdString());
        }
        // Recorded before the wait at the gate, so a test can see a request that is still pending.
        tickets.append(extraTags.join(u',') + u':' + message.value_or(QString()));
        if (gate) {
            co_await gate->wait();
        }
    }
    Task<void> openEmailSupport() override { co_return; }
    void openArticle(const QString&) override {}
    Task<QString> supportSubject() override { co_return QString(); }
};

// Puts real level view models on a real stack, with a fake locale, a recording router and a
// virtual clock around them. The helpers that act or move time settle afterwards, so a check reads
// a state at rest, and delays run out only through advance.
class SupportQuestionnaireVMTest : public ::testing::Test {
protected:
    SupportQuestionnaireVMTest()
    {
        // Errors that leave a view model's task arrive here as text, so a test can compare them or
        // require that there were none.
        common::app::setNonFatalSink([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                nonFatal.append(QString::fromUtf8(ex.what()));
            }
        });
        // Lets the constructor of a level obtain its language switcher as a child. The switchers
        // share the one fake locale with the levels, so a single change reaches both. The registry
        // has to be started before the first level is built.
        auto module = common::di::Module::create([locales = locale](common::di::Module& m) {
            m.factory<account::ChangeLanguageVM>([locales](common::di::Registry&, const common::di::Parameters& p) {
                return std::static_pointer_cast<account::ChangeLanguageVM>(
                    common::presentation::makeViewModel<account::ChangeLanguageVMImpl>(
                        p.find<common::component::ComponentContext>(), p.find<navigation::ChangeLanguageArgs>(),
                        locales));
            });
        });
        common::app::setKoinApp(common::di::Registry::start({module}));
        // The splash entry lies at the bottom, so closing the questionnaire normally has a screen
        // to return to.
        routes = std::make_unique<nt::RouteHarness>(
            std::vector<nt::RouteHarness::ScreenPtr>{navigation::CNSplashArgs::instance()},
            [this](const nt::RouteHarness::ScreenPtr& c,
                   std::shared_ptr<common::component::ComponentContext> context) -> std::shared_ptr<QObject> {
                auto args = std::dynamic_pointer_cast<const navigation::SupportQuestionnaireArgs>(c);
                if (!args) {
                    return nullptr;
                }
                // Uses `routes` itself, so this line must not be reached before the harness is
                // assigned. The starting stack holds only the splash entry, which has already
                // returned null above.
                return common::presentation::makeViewModel<SupportQuestionnaireVMImpl>(std::move(context), args,
                                                                                       routes->navigator, router,
                                                                                       loading, locale);
            });
    }
    ~SupportQuestionnaireVMTest() override
    {
        // A request still waiting at the gate is let through, so its task can finish instead of
        // staying suspended.
        if (router->gate) {
            router->gate->complete();
        }
        // The screens go first and the remaining tasks are settled next, while the clock and the
        // fakes still exist. The sink is cleared last because it captures this fixture and can be
        // called until then.
        routes.reset();
        settle();
        common::app::setNonFatalSink({});
    }

    void settle() { co::settle(*clock); }
    void advance(qint64 ms)
    {
        // Moving the clock makes delays due; settling then runs what was waiting for them, so
        // their effects are visible on return.
        clock->advanceBy(ms);
        settle();
    }
    // The first level, as the support router opens it.
    void openQuestionnaire(const QString& language = QStringLiteral("en"))
    {
        SupportNavigationCoreImpl(routes->navigator).openQuestionnaire(tree(), language);
        settle();
    }
    // The view model of the entry `index` (0: the bottom one; -1: the top one).
    [[nodiscard]] std::shared_ptr<SupportQuestionnaireVM> level(int index = -1) const
    {
        const auto& items = routes->stack->current().items;
        // Any negative index means the top. With splash, level 1 and level 2 on the stack, 1 is
        // the first level and -1 the second; an index past the end throws.
        const std::size_t i = index < 0 ? items.size() - 1 : static_cast<std::size_t>(index);
        // Null for an entry that is not a questionnaire level, such as the splash at 0.
        return std::dynamic_pointer_cast<SupportQuestionnaireVM>(items.at(i).instance);
    }
    void send(A action, int index = -1)
    {
        level(index)->sendAction(std::move(action));
        settle();
    }
    // Both steps go to the level on top at that moment. If the press opens a level, the next call
    // acts on the new one, which lets a test walk down by repeating it.
    void choose(const char* id)
    {
        send(A::SelectOption{QString::fromLatin1(id)});
        send(A::Continue{});
    }
    [[nodiscard]] QStringList selected(int index = -1) const
    {
        QStringList out;
        for (const SupportQuestionItem& q : level(index)->stateValue().questions()) {
            if (q.selected) {
                out.append(q.id);
            }
        }
        return out;
    }
    [[nodiscard]] QString buttonKey(int index = -1) const
    {
        return common::text::toString(level(index)->stateValue().buttonText());
    }
    [[nodiscard]] std::size_t stackSize() const { return routes->configurations().size(); }
    [[nodiscard]] QString loadingShown() const
    {
        // "-" means that no indicator is shown, which keeps it apart from an indicator without a
        // message.
        const auto info = loading->loadingInfo().value();
        return info ? common::text::toString(info->message.value_or(common::text::TextData())) : QStringLiteral("-");
    }

    // Declared first and so destroyed last, after the members that may still hold tasks using it.
    co::ScopedVirtualClock clock;
    std::shared_ptr<nt::FakeLocaleManager> locale = std::make_shared<nt::FakeLocaleManager>();
    std::shared_ptr<TicketRouter> router = std::make_shared<TicketRouter>();
    std::shared_ptr<common::utils::LoadingIndicationManager> loading =
        std::make_shared<common::utils::LoadingIndicationManager>();
    // A pointer, so that the constructor can build the harness after the registry has started and
    // the destructor can drop it before the final settling.
    std::unique_ptr<nt::RouteHarness> routes;
    QStringList nonFatal;
};

TEST_F(SupportQuestionnaireVMTest, OnlyTheFirstLevelOffersTheLanguageAndEachLevelIsOneDeeper)
{
    openQuestionnaire();
    // The splash and the first level.
    ASSERT_EQ(stackSize(), 2U);
    const SupportQuestionnaireState first = level()->stateValue();
    EXPECT_EQ(first.depth(), 1);
    EXPECT_EQ(first.toolbar().title, common::text::textString(QStringLiteral("Support")));
    EXPECT_EQ(first.toolbar().iosBackTitle, textData(AppString::action_back));
    EXPECT_EQ(first.title(), common::text::textString(QStringLiteral("What is the problem?")));
    // The node's instruction is shown as the title, so the state's own instruction stays empty.
    EXPECT_FALSE(first.instruction().has_value());
    EXPECT_FALSE(first.isButtonEnabled());
    EXPECT_TRUE(level()->changeLanguageVM()->stateValue().visible());

    choose("connection");
    ASSERT_EQ(stackSize(), 3U);
    // Looks at the arguments pushed with the new level, as these decide its depth and whether it
    // offers the language.
    const auto* args = dynamic_cast<const navigation::SupportQuestionnaireArgs*>(routes->configurations().back().get());
    ASSERT_NE(args, nullptr);
    EXPECT_FALSE(args->showLanguageOption);
    EXPECT_EQ(args->request.depth, 2);
    EXPECT_EQ(args->request.id, QStringLiteral("connection"));
    EXPECT_FALSE(level()->changeLanguageVM()->stateValue().visible());
    // A node without an instruction titles its level with the empty text.
    EXPECT_EQ(level()->stateValue().title(), common::text::textResource(QString()));
    EXPECT_TRUE(selected().isEmpty());
    // The level below keeps its choice.
    EXPECT_EQ(selected(1), QStringList{"connection"});
    // An untagged option only leads on; nothing is filed for it.
    EXPECT_TRUE(router->tickets.isEmpty());
}

TEST_F(SupportQuestionnaireVMTest, TheButtonSaysFinishForATaggedChoiceOrALevelOfTaggedOptionsOnly)
{
    openQuestionnaire();
    // Nothing is chosen yet, and the first level has untagged options.
    EXPECT_EQ(buttonKey(), "support_questionnaire_continue");
    send(A::SelectOption{QStringLiteral("payment")});
    EXPECT_EQ(buttonKey(), "support_questionnaire_finish");
    send(A::SelectOption{QStringLiteral("connection")});
    EXPECT_EQ(buttonKey(), "support_questionnaire_continue");
    // An id no option has selects nothing.
    send(A::SelectOption{QStringLiteral("nothing")});
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_FALSE(level()->stateValue().isButtonEnabled());
    // Continue without a choice does nothing.
    send(A::Continue{});
    EXPECT_EQ(stackSize(), 2U);

    // Level 3 has tagged options only: "finish" before anything is chosen.
    choose("connection");
    // "deep" has no tag and opens level 3, whose one option, "deep_leaf", has one.
    choose("deep");
    EXPECT_EQ(level()->stateValue().depth(), 3);
    EXPECT_EQ(buttonKey(), "support_questionnaire_finish");
    EXPECT_FALSE(level()->stateValue().isButtonEnabled());
    // Options that share an id are selected together; the first is the selected one.
    const SupportQuestionnaireState twins = SupportQuestionnaireState().withQuestions(
        selecting({toSupportQuestionItem(node("a", "First"), "en"), toSupportQuestionItem(node("a", "Second"), "en")},
                  QStringLiteral("a")));
    ASSERT_TRUE(twins.selectedQuestion().has_value());
    EXPECT_EQ(twins.selectedQuestion()->text, QStringLiteral("First"));
    EXPECT_EQ(twins.questions().size(), 2);
    EXPECT_TRUE(twins.questions()[1].selected);
    // A state without options has no untagged one either, so it says "finish" as well.
    EXPECT_EQ(common::text::toString(SupportQuestionnaireState().buttonText()), "support_questionnaire_finish");
}

TEST_F(SupportQuestionnaireVMTest, AnOtherOptionAsksFirstCancelKeepsTheChoiceContinueGoesOn)
{
    openQuestionnaire();
    choose("connection");
    // This option has a tag, yet the warning comes before the filing: no request is recorded, and
    // the stack keeps the splash and two levels.
    choose("other_connection_issues");
    EXPECT_EQ(routes->popUp(), navigation::SupportQuestionnaireOtherOptionWarningArgs::instance());
    EXPECT_TRUE(router->tickets.isEmpty());
    EXPECT_EQ(stackSize(), 3U);

    send(A::WarningPopUpCancel{});
    EXPECT_EQ(routes->popUp(), nullptr);
    // The answer closes the pop-up and leaves the state alone, so the same choice can be continued
    // later.
    EXPECT_EQ(selected(), QStringList{"other_connection_issues"});
    EXPECT_TRUE(router->tickets.isEmpty());

    // A cancelled warning is not remembered as an answer; the next press asks again.
    send(A::Continue{});
    ASSERT_EQ(routes->popUp(), navigation::SupportQuestionnaireOtherOptionWarningArgs::instance());
    send(A::WarningPopUpContinue{});
    EXPECT_EQ(routes->popUp(), nullptr);
    // Past the warning the tag decides, so the option is filed under its own tag and text.
    EXPECT_EQ(router->tickets, QStringList{"other_connection:Other"});
}

TEST_F(SupportQuestionnaireVMTest, AConfirmedOtherOptionWithOptionsOpensItsLevel)
{
    openQuestionnaire();
    // An other option without a tag: confirming the warning opens its level instead of filing a
    // request.
    choose("other_usage_issues");
    ASSERT_NE(routes->popUp(), nullptr);
    send(A::WarningPopUpContinue{});
    ASSERT_EQ(stackSize(), 3U);
    EXPECT_EQ(level()->stateValue().toolbar().title, common::text::textString(QStringLiteral("Other usage")));
    EXPECT_TRUE(router->tickets.isEmpty());
}

TEST_F(SupportQuestionnaireVMTest, ATaggedLeafAtLevelThreeClosesEveryLevelSixTenthsOfASecondAfterItsRequest)
{
    openQuestionnaire();
    choose("connection");
    choose("deep");
    // The splash and three levels.
    ASSERT_EQ(stackSize(), 4U);
    // Set before the last choice, so the request hangs in the router and leaves time for a second
    // press.
    router->gate = std::make_shared<co::CompletableSignal>();
    choose("deep_leaf");
    EXPECT_EQ(loadingShown(), "support_questionnaire_loading");
    // A second press while the request is filed files nothing more.
    send(A::Continue{});
    // Far longer than the 600 ms wait, yet nothing closes, because the wait starts when the
    // request has finished and not at the press.
    advance(5000);
    EXPECT_EQ(router->tickets, QStringList{"deep_tag:Deep leaf"});
    EXPECT_EQ(loadingShown(), "support_questionnaire_loading");

    router->gate->complete();
    settle();
    // One millisecond short of CloseDelayMs: the levels and the indicator are both still there.
    // The next step makes it 600 and closes all three levels at once.
    advance(599);
    EXPECT_EQ(stackSize(), 4U);
    EXPECT_EQ(loadingShown(), "support_questionnaire_loading");
    advance(1);
    ASSERT_EQ(stackSize(), 1U);
    EXPECT_NE(std::dynamic_pointer_cast<const navigation::CNSplashArgs>(routes->configurations().front()), nullptr);
    EXPECT_EQ(loadingShown(), "-");
    // The filing task closes the level that started it, and it has to reach its end without an
    // error all the same.
    EXPECT_TRUE(nonFatal.isEmpty()) << nonFatal.join(u'|').toStdString();
}

TEST_F(SupportQuestionnaireVMTest, AStackOfLevelsOnlyKeepsItsFirstWhenTheyClose)
{
    using Configs = common::navigation::StackNavigation<navigation::ScreenVMArgs>::Configs;
    // Replaces the whole stack, splash included, with a single level. Popping the levels would now
    // leave nothing, which is the case where the first entry is put back.
    routes->navigator->navigate(
        [](const Configs&) {
            return Configs{std::make_shared<const navigation::SupportQuestionnaireArgs>(QStringLiteral("en"), tree())};
        },
        {});
    settle();
    choose("payment");
    // Without a gate the request finishes at once, so 600 ms after the press are enough.
    advance(600);
    ASSERT_EQ(stackSize(), 1U);
    // The remaining entry is a questionnaire level, not some other screen.
    EXPECT_NE(level(), nullptr);
    EXPECT_EQ(router->tickets, QStringList{"payment_tag:Payment"});
}

TEST_F(SupportQuestionnaireVMTest, AFailedRequestLeavesTheLevelsAndTheIndicatorGoes)
{
    openQuestionnaire();
    router->failure = QStringLiteral("desk down");
    choose("payment");
    // Longer than the closing delay, so a closing that was still pending after the failure would
    // show in the stack size.
    advance(1000);
    EXPECT_EQ(stackSize(), 2U);
    EXPECT_EQ(loadingShown(), "-");
    EXPECT_EQ(nonFatal, QStringList{"desk down"});
    // The user can press again.
    send(A::Continue{});
    // The second press got through because submit clears its flag when an exception leaves it, and
    // the router's failure was used up by the first call.
    advance(600);
    // One entry only, as the failed attempt threw before it was recorded.
    EXPECT_EQ(router->tickets, QStringList{"payment_tag:Payment"});
    EXPECT_EQ(stackSize(), 1U);
}

TEST_F(SupportQuestionnaireVMTest, ALanguageChangeTranslatesEveryLevelAndClearsEverySelection)
{
    openQuestionnaire();
    choose("connection");
    send(A::SelectOption{QStringLiteral("slow")});
    // Opens the language list of level 2, so that the next continue has something to close.
    level()->changeLanguageVM()->sendAction(account::ChangeLanguageAction::ToggleLanguage{});
    settle();
    // Continue closes an open language list first.
    send(A::SelectOption{QStringLiteral("deep")});
    send(A::Continue{});
    // The continue has pushed level 3, so level 2 is no longer on top and is addressed by its
    // index.
    EXPECT_FALSE(level(2)->changeLanguageVM()->stateValue().expanded());
    // Drops level 3 again. The decay removes the const reference from the parameter's type, so a
    // new stack can be built from the range.
    routes->navigator
        ->navigate([](const auto& stack) { return std::decay_t<decltype(stack)>(stack.begin(), stack.end() - 1); }, {});
    settle();

    // The levels collect the same locale, so the covered first level is rebuilt along with the one
    // on top. Before this, "connection" was selected on level 1 and "deep" on level 2.
    locale->language.setValue(QStringLiteral("zh"));
    settle();
    EXPECT_TRUE(selected(1).isEmpty());
    EXPECT_TRUE(selected(2).isEmpty());
    EXPECT_EQ(level(1)->stateValue().toolbar().title, common::text::textString(QStringLiteral("客服")));
    EXPECT_EQ(level(2)->stateValue().toolbar().title, common::text::textString(QStringLiteral("连接")));
    // A text without Chinese stays English.
    EXPECT_EQ(level(2)->stateValue().questions()[0].text, QStringLiteral("慢"));
    EXPECT_EQ(level(2)->stateValue().questions()[2].text, QStringLiteral("Deep"));
    // The rebuild carries the depth over from the state before it.
    EXPECT_EQ(level(2)->stateValue().depth(), 2);
    // The back button still works after the rebuild.
    level(2)->stateValue().toolbar().leadingAction->action();
    settle();
    // The action kept through the rebuild removes one entry, leaving the splash and the first
    // level.
    EXPECT_EQ(stackSize(), 2U);
}

TEST_F(SupportQuestionnaireVMTest, BackOnTheFirstLevelRemovesTheQuestionnaire)
{
    openQuestionnaire();
    choose("connection");
    level()->stateValue().toolbar().leadingAction->action();
    settle();
    ASSERT_EQ(stackSize(), 2U);
    // The covered level keeps its view model while another lies above it, so its choice is still
    // there on return.
    EXPECT_EQ(selected(), QStringList{"connection"});
    level()->stateValue().toolbar().leadingAction->action();
    settle();
    // With two entries the pop is still allowed; it removes the first level and leaves the splash.
    EXPECT_EQ(stackSize(), 1U);
}

} // namespace
} // namespace tanvex::app::ui::support
