// The splash run: what the initial set-up chose becomes the screen stack in one step, remote
// actions resolved in their place; a failed set-up still ends on the main screen.
#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/screen/args/RemoteArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/splash/SplashVM.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/component/ComponentContext.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// It stands in the global namespace because QString lives there, and GoogleTest finds PrintTo
// through the argument's namespace.
inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}

namespace tanvex::app::ui::splash {
namespace {

using common::coroutines::CompletableSignal;
using common::coroutines::ScopedVirtualClock;
using common::coroutines::Task;
using common::presentation::ScreenConfiguration;
using namespace navigation;
using namespace navigation::testing;

// Each call makes a new object, so two results are equal by content and not by pointer. The tests
// compare them through toString.
ScreenConfig mainScreen()
{
    return std::make_shared<const VPNArgs>(servers::ServerOptionItem::optimal(false));
}

// Answers `entries` once `gate` opens (at once without one), or fails.
class FakeInitialSetup final : public common::presentation::InitialSetup {
public:
    std::vector<ScreenConfiguration> entries;
    std::shared_ptr<CompletableSignal> gate;
    bool fails = false;
    int runs = 0;

    Task<void> awaitInitialization() override { co_return; }
    void setInitialDestination(ScreenConfiguration) override {}
    Task<std::vector<ScreenConfiguration>> setUp() override
    {
        // Counted before the gate, so a test can see that the set-up has begun while it is still
        // held back.
        ++runs;
        if (gate) {
            co_await gate->wait();
        }
        // The failure comes after the gate and reaches the view model where it awaits the result.
        if (fails) {
            throw std::runtime_error("no texts");
        }
        // A member is copied here and not moved from, so the entries survive for a further run.
        co_return entries;
    }
};

class SplashVMTest : public ::testing::Test {
protected:
    SplashVMTest()
    {
        // The same provider serves the view model's fallback and the remote action navigator, so
        // one result covers both.
        mainArgs->result = mainScreen();
        // The sink is set through a free function and captures this, so the destructor has to take
        // it away again before the fixture is gone.
        common::app::setNonFatalSink([this](std::exception_ptr) { ++reported; });
    }
    ~SplashVMTest() override
    {
        // The view model goes first, while the sink and the counter it writes to are still in
        // place for anything reported during its teardown.
        vm.reset();
        common::app::setNonFatalSink({});
    }

    // Set up the fakes before calling this: the run begins with the view model's construction and
    // has gone as far as it can by the time this returns.
    void start(const std::shared_ptr<const SplashArgs>& args = CNSplashArgs::instance())
    {
        auto remote = std::make_shared<RemoteActionNavigator>(
            RemoteActionNavigator::Collaborators{browser, accounts, support, routes.navigator, mainArgs, signUpArgs,
                                                 vpn, permissions});
        vm = common::presentation::makeViewModel<SplashVM>(args, context, setup, routes.navigator, remote, mainArgs);
        // The run suspends for one event loop turn before it does anything, so without settling no
        // set-up would have been started yet.
        common::coroutines::settle(*clock);
    }

    // Declared first, so it is made before the members below and destroyed after them.
    ScopedVirtualClock clock;
    // The stack begins with the splash alone, so finding the splash there at the end means that
    // nothing navigated.
    RouteHarness routes{{CNSplashArgs::instance()}};
    // Kept in the fixture so that a test can destroy the lifecycle itself. It must be declared
    // before the context, whose initialiser uses it.
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::shared_ptr<FakeInitialSetup> setup = std::make_shared<FakeInitialSetup>();
    std::shared_ptr<FakeExternalBrowser> browser = std::make_shared<FakeExternalBrowser>();
    std::shared_ptr<FakeAccountRepository> accounts = std::make_shared<FakeAccountRepository>();
    std::shared_ptr<FakeSupportNavigator> support = std::make_shared<FakeSupportNavigator>();
    std::shared_ptr<FakeArgsProvider> mainArgs = std::make_shared<FakeArgsProvider>();
    std::shared_ptr<FakeArgsProvider> signUpArgs = std::make_shared<FakeArgsProvider>();
    std::shared_ptr<FakeVPNManager> vpn = std::make_shared<FakeVPNManager>();
    std::shared_ptr<FakePermissionManager> permissions = std::make_shared<FakePermissionManager>();
    std::shared_ptr<SplashVM> vm;
    // Counts the exceptions that reach the non-fatal sink.
    int reported = 0;
};

// The entries are a function so that the configurations are built inside the running test and not
// when the cases are listed. In the expected stack, bottom screen first, the word main stands for
// the text of mainScreen().
struct FlowCase {
    const char* name;
    std::function<std::vector<ScreenConfiguration>()> entries;
    QStringList stack;
};

class SplashFlowTest : public SplashVMTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(SplashFlowTest, TheChosenScreensReplaceTheSplashInOneStep)
{
    setup->entries = GetParam().entries();
    start();
    QStringList expected;
    for (const QString& s : GetParam().stack) {
        expected << (s == QStringLiteral("main") ? mainScreen()->toString() : s);
    }
    // Comparing the whole list also proves that the splash has gone. The zero reports below show
    // that a skipped entry does not count as a failure.
    EXPECT_EQ(routes.screens(), expected);
    EXPECT_EQ(setup->runs, 1);
    EXPECT_EQ(reported, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SplashFlowTest,
    ::testing::Values(FlowCase{"MainAlone",
                               [] { return std::vector<ScreenConfiguration>{ScreenConfiguration(mainScreen())}; },
                               {"main"}},
                      FlowCase{"SignInOnTop",
                               [] {
                                   // Order is kept: the main screen is appended first and stays at
                                   // the bottom, and the resolved sign-in screen lands above it.
                                   return std::vector<ScreenConfiguration>{ScreenConfiguration(mainScreen()),
                                                                           ScreenConfiguration(RemoteArgs{"sign_in"})};
                               },
                               {"main", "SignInArgs(method=Phone)"}},
                      FlowCase{"UnknownActionAddsNothing",
                               [] {
                                   // An action that the navigator does not know adds no screen and
                                   // raises no error, so the main screen still opens.
                                   return std::vector<ScreenConfiguration>{ScreenConfiguration(mainScreen()),
                                                                           ScreenConfiguration(RemoteArgs{"spin"})};
                               },
                               {"main"}},
                      FlowCase{"SupportAddsNothing",
                               [] {
                                   return std::vector<ScreenConfiguration>{ScreenConfiguration(mainScreen()),
                                                                           ScreenConfiguration(RemoteArgs{"support"})};
                               },
                               {"main"}},
                      FlowCase{"WebAddsNothing",
                               [] {
                                   return std::vector<ScreenConfiguration>{ScreenConfiguration(mainScreen()),
                                                                           ScreenConfiguration(
                                                                               RemoteArgs{"web(https://tanvex.app)"})};
                               },
                               {"main"}},
                      FlowCase{"TheOtherFlavoursRoot",
                               [] {
                                   // The arguments are converted to ScreenConfig first, the type
                                   // that chosenScreens asks each entry for.
                                   return std::vector<ScreenConfiguration>{ScreenConfiguration(
                                       ScreenConfig(std::make_shared<const WWRootArgs>(QStringList{})))};
                               },
                               {"WWRootArgs(initial=[])"}},
                      FlowCase{"NothingAndOtherValuesAreSkipped",
                               [] {
                                   // The empty entry and the number match neither kind that
                                   // chosenScreens looks for, so the three entries leave a stack
                                   // of one, and an unusable first entry does not stop the ones
                                   // after it.
                                   return std::vector<ScreenConfiguration>{ScreenConfiguration(),
                                                                           ScreenConfiguration(mainScreen()),
                                                                           ScreenConfiguration(42)};
                               },
                               {"main"}},
                      FlowCase{"ARemoteMainScreenEqualToTheFirstIsLeftOut",
                               [] {
                                   // This action resolves to the provider's result, a different
                                   // object from the first entry but equal in content. The second
                                   // append finds the match and returns, leaving one screen
                                   // instead of two.
                                   return std::vector<ScreenConfiguration>{ScreenConfiguration(mainScreen()),
                                                                           ScreenConfiguration(RemoteArgs{"account"})};
                               },
                               {"main"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both actions are resolved inside chosenScreens, before navigate is called. Neither adds a
// screen, so their effect shows in the fakes: support opened once, and the browser given the text
// between the parentheses.
TEST_F(SplashVMTest, TheSideEffectsOfRemoteActionsHappenWhileTheSplashShows)
{
    setup->entries = {ScreenConfiguration(mainScreen()), ScreenConfiguration(RemoteArgs{"support"}),
                      ScreenConfiguration(RemoteArgs{"web(https://tanvex.app/help)"})};
    start();
    EXPECT_EQ(support->supportOpened, 1);
    EXPECT_EQ(browser->urls, QStringList{QStringLiteral("https://tanvex.app/help")});
}

TEST_F(SplashVMTest, TheRunStartsAtConstructionAndWaitsForTheSetUp)
{
    // The closed gate holds the run inside setUp, so the first checks see a set-up that has
    // started and a stack that is still untouched.
    setup->gate = std::make_shared<CompletableSignal>();
    setup->entries = {ScreenConfiguration(mainScreen())};
    start();
    EXPECT_EQ(setup->runs, 1);
    EXPECT_EQ(routes.screens(), QStringList{CNSplashArgs::instance()->toString()});
    setup->gate->complete();
    // Opening the gate is not enough by itself: the waiting coroutines need this second settling
    // to resume and navigate.
    common::coroutines::settle(*clock);
    EXPECT_EQ(routes.screens(), QStringList{mainScreen()->toString()});
}

TEST_F(SplashVMTest, AFailedSetUpIsReportedAndOpensTheMainScreen)
{
    setup->fails = true;
    start();
    // The single report comes from the handler in run. The main screen that follows is taken from
    // mainArgs, not from the entries.
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(routes.screens(), QStringList{mainScreen()->toString()});
}

TEST_F(SplashVMTest, WithoutAMainScreenEitherTheSplashStays)
{
    setup->fails = true;
    mainArgs->failure = QStringLiteral("no configuration");
    start();
    // The first report is the set-up's failure, caught in run. The second is the provider's
    // failure, which leaves run uncaught and ends it before navigate.
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(routes.screens(), QStringList{CNSplashArgs::instance()->toString()});
}

TEST_F(SplashVMTest, ASplashDestroyedBeforeTheSetUpEndsNavigatesNowhere)
{
    setup->gate = std::make_shared<CompletableSignal>();
    setup->entries = {ScreenConfiguration(mainScreen())};
    start();
    // Destroying the lifecycle cancels the run although the fixture still holds the view model.
    // Opening the gate afterwards must therefore change nothing, and the zero reports show that
    // cancellation is not treated as a failure.
    lifecycle->onDestroy();
    setup->gate->complete();
    common::coroutines::settle(*clock);
    EXPECT_EQ(routes.screens(), QStringList{CNSplashArgs::instance()->toString()});
    EXPECT_EQ(reported, 0);
}

TEST_F(SplashVMTest, BothFlavoursRunTheSameSetUpAndHaveNoToolbar)
{
    setup->entries = {ScreenConfiguration(mainScreen())};
    start(WWSplashArgs::instance());
    // The flavour follows from the type of the arguments passed to start. It changes this flag but
    // not the path of the run, so the stack ends the same as with the default arguments.
    EXPECT_TRUE(vm->isOtherFlavour());
    EXPECT_EQ(setup->runs, 1);
    EXPECT_EQ(routes.screens(), QStringList{mainScreen()->toString()});
    EXPECT_FALSE(vm->toolbarState().value().has_value());
}

} // namespace
} // namespace tanvex::app::ui::splash
