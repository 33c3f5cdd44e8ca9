// The root view model in the app's registry (fakes at the platform edge, and for the account, the
// remote configuration and the support messages): the first screen, the back guard, sign-out,
// remote sign-out, account refreshing, the new-message pop-up and the loading's layering.
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/root/CNRootVM.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

// Lets gtest print the text of a QString in a failed comparison. It is found by argument-dependent
// lookup, so it stands in the global namespace, where QString is declared.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::root {
namespace {

using common::coroutines::ScopedVirtualClock;
using common::coroutines::Task;
using common::di::Parameters;
using common::support::SupportMessageResult;
using namespace navigation;
using namespace navigation::testing;

// The newest unread message as a state the test sets.
class StateSupportRepository final : public common::support::SupportRepository {
public:
    // Begins as Empty, meaning no message at all, which the view model treats differently from
    // AllRead. Setting a value is how a test makes a message arrive.
    common::coroutines::MutableStateFlow<SupportMessageResult> last{SupportMessageResult::Empty{}};
    common::coroutines::Flow<SupportMessageResult> lastUnreadSupportMessage() override { return last.asFlow(); }
    common::coroutines::Flow<qint32> unreadCount() override { return common::coroutines::flowOf<qint32>({0}); }
    Task<void> deleteMessages() override { co_return; }
    Task<void> readChats(QStringList) override { co_return; }
    Task<void> saveMessages(QList<common::support::SupportMessage>) override { co_return; }
};

// Only the id is filled in; the other fields keep their defaults, as these tests look at whether a
// pop-up opens and not at the message's content.
SupportMessageResult message(qint64 id)
{
    common::support::SupportMessage m;
    m.id = id;
    return SupportMessageResult::Message{m};
}

class CNRootVMTest : public ::testing::Test {
protected:
    CNRootVMTest()
    {
        // Built in the constructor's body, when the fakes declared below already exist. Each
        // definition holds its fake by shared pointer, so the view model and the test work on the
        // same object.
        bed = std::make_unique<testbed::RegistryTestbed>(testbed::RegistryTestbed::Options{
            .attach =
                [this](common::di::Module& m) {
                    m.single<common::account::AccountRepository>([a = accounts] { return a; });
                    m.single<common::remote_config::ConfigStore>([c = configs] { return c; });
                    m.single<common::support::SupportRepository>([s = support] { return s; });
                },
            .offline = true});
    }
    ~CNRootVMTest() override
    {
        // The fixture's hold on the view model goes first, then the lifecycle ends, and the last
        // settling lets the remaining coroutines finish while the clock and the registry are still
        // there.
        vm.reset();
        lifecycle->onDestroy();
        common::coroutines::settle(*clock);
    }

    // Makes the view model under test. Whatever it should find at its start (account, support
    // state, stored check) has to be set before this call; without a value the check stays unset,
    // which is not the same as false.
    void start(std::optional<bool> passedCnCheck = std::nullopt)
    {
        if (passedCnCheck) {
            bed->settings()->putBoolean(QStringLiteral("passed_cn_check"), *passedCnCheck);
        }
        vm = bed->get<CNRootVM>({}, Parameters::of<common::component::ComponentContext>(context));
        // Runs what the view model launched without using up its first half second, so the back
        // guard still holds when start() returns.
        common::coroutines::settle(*clock);
    }
    // The configurations as text from the bottom of the stack to the top, so that tests compare
    // content and not object addresses.
    [[nodiscard]] QStringList stack() const
    {
        QStringList out;
        for (const auto& c : vm->stack().current().configurations()) {
            out << c->toString();
        }
        return out;
    }
    // The main screen for the account as it is at the moment of the call: signed in and signed out
    // give different configurations, so it matters when a test asks.
    [[nodiscard]] ScreenConfig main() const
    {
        return common::coroutines::runTest(*clock, bed->get<MainArgsProvider>()->get());
    }
    // Moving the clock makes waits due and settling runs the coroutines they wake, so both are
    // needed before a test looks at the result.
    void advance(qint64 ms)
    {
        clock->advanceBy(ms);
        common::coroutines::settle(*clock);
    }
    // One Stop and one Start, which the view model sees as one further Start of the application.
    void lifecycleStartsAgain()
    {
        lifecycle->onStop();
        lifecycle->onStart();
        common::coroutines::settle(*clock);
    }

    // Declared first, so it is there before the other members are built and goes after them.
    ScopedVirtualClock clock;
    std::shared_ptr<FakeAccountRepository> accounts = std::make_shared<FakeAccountRepository>();
    std::shared_ptr<FakeConfigStore> configs = std::make_shared<FakeConfigStore>();
    std::shared_ptr<StateSupportRepository> support = std::make_shared<StateSupportRepository>();
    std::unique_ptr<testbed::RegistryTestbed> bed;
    // Resumed from the beginning, so the view model is made in a running application and needs no
    // Start from the test.
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::shared_ptr<CNRootVM> vm;
};

struct FirstScreenCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::optional<bool> stored;
    QString screen;
};

class FirstScreenTest : public CNRootVMTest, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstScreenTest, TheFirstScreenFollowsTheStoredCheck)
{
    start(GetParam().stored);
    EXPECT_EQ(stack(), QStringList{GetParam().screen});
    EXPECT_TRUE(vm->popUp().current().child == std::nullopt);
    EXPECT_TRUE(vm->modalSheet().current().child == std::nullopt);
}

// Only a stored false leads to the WW splash. An unset check counts like true: with "Unset",
// start() writes nothing and the stack is CNSplashArgs.
INSTANTIATE_TEST_SUITE_P(PassedCnCheck, FirstScreenTest,
                         ::testing::Values(FirstScreenCase{"Unset", std::nullopt, QStringLiteral("CNSplashArgs")},
                                           FirstScreenCase{"False", false, QStringLiteral("WWSplashArgs")},
                                           FirstScreenCase{"True", true, QStringLiteral("CNSplashArgs")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CNRootVMTest, BackIsDeadForHalfASecondAndWhileALoadingShows)
{
    start();
    // Two entries, so that a back which got through would show: the size would fall from 2 to 1.
    vm->navigator()->replaceStack({main(), std::make_shared<const WWRootArgs>(QStringList{})});
    EXPECT_TRUE(vm->backCallback()->isEnabled());
    EXPECT_TRUE(vm->backHandler()->back()); // taken, and nothing happens
    EXPECT_EQ(vm->stack().current().items.size(), 2u);

    // The guard's time is now over and no loading runs, so the root's callback is off and no
    // longer takes back for itself.
    advance(500);
    EXPECT_FALSE(vm->backCallback()->isEnabled());

    // A loading switches the same callback on again, this time for as long as it runs and not for
    // a fixed time.
    auto loading = vm->loadingIndicationManager()->addLoading(common::utils::loadingInfoNow(std::nullopt));
    common::coroutines::settle(*clock);
    EXPECT_TRUE(vm->backCallback()->isEnabled());
    EXPECT_TRUE(vm->backHandler()->back());
    EXPECT_EQ(vm->stack().current().items.size(), 2u);
    // The value addLoading returned names the loading to end; with it gone the callback is off
    // again.
    vm->loadingIndicationManager()->removeLoading(loading);
    common::coroutines::settle(*clock);
    EXPECT_FALSE(vm->backCallback()->isEnabled());
    // With the guard off, the root's own back handling takes the top entry away and leaves the
    // main screen.
    vm->onBack();
    EXPECT_EQ(vm->stack().current().items.size(), 1u);
}

TEST_F(CNRootVMTest, ASignOutLeavesTheMainScreenAloneKeepingAnEqualEntrysViewModel)
{
    start();
    // Taken while signed out, so it equals the main screen the view model asks for after the later
    // sign-out.
    const ScreenConfig signedOutHome = main();
    accounts->stored->value.setValue(makeAccount(QStringLiteral("ann@example.com")));
    common::coroutines::settle(*clock);
    // The signed-out main screen lies at the bottom under two others, so the sign-out has both
    // something to keep and something to remove.
    vm->navigator()->replaceStack(
        {signedOutHome, std::make_shared<const WWRootArgs>(QStringList{}), WWSplashArgs::instance()});
    const auto homeVM = vm->stack().current().items.front().instance;
    accounts->stored->value.setValue(nullptr);
    common::coroutines::settle(*clock);
    EXPECT_EQ(stack(), QStringList{signedOutHome->toString()});
    // The same object and not just an equal screen: the entry was kept, so the state of its view
    // model survives the sign-out.
    EXPECT_EQ(vm->stack().current().items.front().instance, homeVM);
}

TEST_F(CNRootVMTest, ASignOutWithoutAnEqualEntryOpensANewMainScreen)
{
    // Set before the start, so the view model knows an account from the beginning and clearing it
    // is a real sign-out.
    accounts->stored->value.setValue(makeAccount(QStringLiteral("ann@example.com")));
    start();
    const ScreenConfig signedInHome = main();
    vm->navigator()->replaceStack({signedInHome, std::make_shared<const WWRootArgs>(QStringList{})});
    accounts->stored->value.setValue(nullptr);
    common::coroutines::settle(*clock);
    EXPECT_EQ(stack(), QStringList{main()->toString()});
    // Shows that the two main screens differ as text; otherwise the check above would also pass
    // with the old entry left in place.
    EXPECT_NE(stack(), QStringList{signedInHome->toString()});
}

TEST_F(CNRootVMTest, SignedOutAtStartThenInNavigatesNowhereAndALaterSignOutDoes)
{
    start();
    const ScreenConfig home = main();
    // The second entry would be lost if the null account at the start, or the sign-in after it,
    // were taken for a sign-out.
    vm->navigator()->replaceStack({home, std::make_shared<const WWRootArgs>(QStringList{})});
    accounts->stored->value.setValue(makeAccount(QStringLiteral("ann@example.com")));
    common::coroutines::settle(*clock);
    EXPECT_EQ(vm->stack().current().items.size(), 2u);
    // Only now does an account that was there go away, which is the change that navigates.
    accounts->stored->value.setValue(nullptr);
    common::coroutines::settle(*clock);
    EXPECT_EQ(stack(), QStringList{home->toString()});
}

TEST_F(CNRootVMTest, ARemoteSignOutShowsAnErrorForFiveSecondsButNotWithinTheFirstHalfSecond)
{
    start();
    // Nobody collects yet: the message is dropped.
    EXPECT_EQ(accounts->logouts.subscriptionCount().value(), 0);
    (void)accounts->logouts.tryEmit(common::text::TextString{QStringLiteral("early")});
    advance(500);
    // An assertion, since the rest of the test makes no sense without a collector: the message
    // emitted next would be dropped like the early one.
    ASSERT_EQ(accounts->logouts.subscriptionCount().value(), 1);
    // emit is a coroutine and needs a scope to run in; this one lives until the end of the test.
    common::coroutines::OwnedScope emitter;
    emitter.launch(accounts->logouts.emit(common::text::TextString{QStringLiteral("Signed out elsewhere")}));
    // The snackbar's queue takes it once the texts are there (each wait of the queue is bounded).
    std::optional<common::presentation::SnackBarInfo> shown;
    // At most 100 steps of 100 ms, so ten virtual seconds, ending at the first step that finds a
    // message.
    for (int i = 0; i < 100 && !shown; ++i) {
        advance(100);
        shown = vm->snackBarManager()->message().value();
    }
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->type, common::presentation::SnackBarInfo::Error);
    EXPECT_EQ(shown->durationMs(), 5000);
    EXPECT_EQ(common::text::toString(shown->text), QStringLiteral("Signed out elsewhere"));
    // The message was seen at most 100 ms after it appeared, as the loop looks every 100 ms. So it
    // is now 4800 to 4900 ms old and still shows; 300 ms later it is at least 5100 ms old, past
    // its 5000.
    advance(4800);
    EXPECT_EQ(vm->snackBarManager()->message().value(), shown);
    advance(300);
    EXPECT_FALSE(vm->snackBarManager()->message().value().has_value());
    // Time enough for a queued second message to appear, had the early one been kept.
    advance(10'000);
    EXPECT_FALSE(vm->snackBarManager()->message().value().has_value()); // "early" never came
}

TEST_F(CNRootVMTest, TheAccountIsRefreshedFromTheSecondStartAfterACohortExists)
{
    start();
    advance(500);
    lifecycleStartsAgain(); // no cohort yet: not seen
    // The cohort is what the counting waits for. From here the first Start is skipped, the second
    // makes one refresh and the third makes two.
    configs->cohort->value.setValue(common::remote_config::MainCohort{QStringLiteral("a"), 1.0f, {}});
    common::coroutines::settle(*clock);
    lifecycleStartsAgain(); // the first Start after the cohort: skipped
    EXPECT_EQ(accounts->refreshes, 0);
    lifecycleStartsAgain();
    EXPECT_EQ(accounts->refreshes, 1);
    lifecycleStartsAgain();
    EXPECT_EQ(accounts->refreshes, 2);
}

TEST_F(CNRootVMTest, ANewSupportMessageAfterAllWereReadOpensItsPopUp)
{
    // Set before the start: what opens the pop-up is the step from AllRead to a message.
    support->last.setValue(SupportMessageResult::AllRead{});
    start();
    support->last.setValue(message(7));
    common::coroutines::settle(*clock);
    // Asserted because the next line reaches into the child.
    ASSERT_TRUE(vm->popUp().current().child.has_value());
    EXPECT_TRUE(dynamic_cast<const SupportNewMessageArgs*>(vm->popUp().current().child->configuration.get()));
}

TEST_F(CNRootVMTest, AMessageAfterNoneAtAllOpensNothing)
{
    start();
    // The same message as in the test above, but coming after Empty. The state before it decides,
    // not the message.
    support->last.setValue(message(7));
    common::coroutines::settle(*clock);
    EXPECT_FALSE(vm->popUp().current().child.has_value());
}

struct LayeringCase {
    const char* name;
    // When the loading starts, in ms after the pop-up last changed; none: no loading.
    std::optional<qint64> loadingAfter;
    // Whether the loading is expected above the pop-ups while the pop-up is open.
    bool onTop;
};

class LayeringTest : public CNRootVMTest, public ::testing::WithParamInterface<LayeringCase> {};

TEST_P(LayeringTest, ALoadingLiesAboveThePopUpsOnlyWhenItStartedAfterTheirLastChange)
{
    start();
    // Moves away from the time of the start, so that a mark taken there cannot equal the times
    // compared below.
    advance(1000);
    const auto& c = GetParam();
    std::optional<common::text::LoadingInfo> loading;
    // A negative value puts the loading first: with -10 it starts at 1000 ms, and the pop-up opens
    // at 1010 ms and lies above it.
    if (c.loadingAfter && *c.loadingAfter < 0) {
        loading = vm->loadingIndicationManager()->addLoading(common::utils::loadingInfoNow(std::nullopt));
        advance(-*c.loadingAfter);
    }
    vm->navigator()->showPopUp(ReconnectReminderArgs::instance());
    common::coroutines::settle(*clock);
    // With 10 the pop-up opens at 1000 ms and the loading starts at 1010 ms, so it lies on top.
    // With 0 both have the same time, and equal counts as below.
    if (c.loadingAfter && *c.loadingAfter >= 0) {
        advance(*c.loadingAfter);
        loading = vm->loadingIndicationManager()->addLoading(common::utils::loadingInfoNow(std::nullopt));
        common::coroutines::settle(*clock);
    }
    EXPECT_EQ(vm->loadingOnTop(), c.onTop);
    // Closing the pop-up takes the mark again: a running loading is then below.
    vm->closePopUp();
    common::coroutines::settle(*clock);
    // In the case of 10, the loading's start and the closing both fall at 1010 ms, which again is
    // not later.
    EXPECT_FALSE(vm->loadingOnTop());
}

INSTANTIATE_TEST_SUITE_P(Marks, LayeringTest,
                         ::testing::Values(LayeringCase{"NoLoading", std::nullopt, false},
                                           LayeringCase{"StartedAfter", 10, true},
                                           LayeringCase{"StartedBefore", -10, false},
                                           LayeringCase{"StartedAtTheMark", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CNRootVMTest, ASecondRootOnTheSameContextReplacesTheRetainedInstances)
{
    start();
    // The test holds both first instances to its end, so a new object cannot get the address of an
    // old one and the comparisons below are reliable.
    const auto firstManager = context->instanceKeeper()->get(QStringLiteral("PopUpManager"));
    const auto firstNavigator = context->instanceKeeper()->get(QStringLiteral("RemoteActionNavigator"));
    ASSERT_TRUE(firstManager && firstNavigator);
    // A lifecycle of its own lets the second root end without touching the first.
    auto lifecycle2 =
        std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
    // A second root over the same keepers (its own state keeper: the first root's stack keeps its key).
    auto second =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle2, nullptr, context->instanceKeeper());
    auto vm2 = bed->get<CNRootVM>({}, Parameters::of<common::component::ComponentContext>(second));
    // The keeper outlives a single root, so a root that took over the old instances would go on
    // working with the objects of the one before it.
    EXPECT_NE(context->instanceKeeper()->get(QStringLiteral("PopUpManager")), firstManager);
    EXPECT_NE(context->instanceKeeper()->get(QStringLiteral("RemoteActionNavigator")), firstNavigator);
    // The keeper gives back an untyped instance; the cast relies on this key holding a
    // PopUpManager. The kept one has to be the very manager the second root uses.
    EXPECT_EQ(std::static_pointer_cast<PopUpManager>(context->instanceKeeper()->get(QStringLiteral("PopUpManager"))),
              vm2->popUpManager()->value());
    // Ended here in the same order as in the fixture, while the shared context and the registry
    // still exist.
    vm2.reset();
    lifecycle2->onDestroy();
}

TEST_F(CNRootVMTest, ClosingAnEmptyPopUpSlotLeavesItEmpty)
{
    start();
    // Closing with nothing open must be harmless, as a close can come when the slot is already
    // empty.
    vm->closePopUp();
    vm->closeModalSheet();
    EXPECT_FALSE(vm->popUp().current().child.has_value());
    EXPECT_FALSE(vm->modalSheet().current().child.has_value());
}

} // namespace
} // namespace tanvex::app::root
