/*
 * Follows view models from construction to deletion: scope cancellation and clean-up, state and
 * toolbar changes, updates, lazy creation, back handling and child view models. Tests drive a life
 * cycle registry by hand and move a virtual clock, so each delay ends at a known instant. Clean-up
 * that is posted to Qt's event loop needs processEvents() instead, as the clock does not run that
 * loop.
 */
#include "TestViewModels.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/di/Registry.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;
using namespace tanvex::common::presentation::tests;
using component::LifecycleRegistry;

namespace {

// Notes whether its scope was still active when it cleaned up.
class ScopeCheckingVM final : public CounterVM {
public:
    using CounterVM::CounterVM;
    // Empty until cleanUp() has run, which tells a missing clean-up apart from one that found the
    // scope inactive.
    std::optional<bool> scopeActiveInCleanUp;

protected:
    void cleanUp() override
    {
        scopeActiveInCleanUp = viewModelScope().isActive();
        // Passes on to the base so that cleanUps is still counted.
        CounterVM::cleanUp();
    }
};

class ViewModelTest : public ::testing::Test {
protected:
    // Each call gives a new context on the same life cycle, so one onDestroy() reaches every view
    // model of the test.
    std::shared_ptr<component::ComponentContext> context()
    {
        return std::make_shared<component::DefaultComponentContext>(lifecycle);
    }

    ScopedVirtualClock clock;
    std::shared_ptr<LifecycleRegistry> lifecycle = std::make_shared<LifecycleRegistry>();
};

TEST_F(ViewModelTest, DestroyCancelsTheScopeThenCleansUpOnce)
{
    bool launchedFromCleanUp = false;
    // The callback is handed over while vm is still being constructed, so it reaches vm through
    // this pointer, which must be set before the life cycle is destroyed.
    CounterVM* vmPtr = nullptr;
    CounterVM vm(context(), [&]() {
        EXPECT_FALSE(vmPtr->viewModelScope().isActive()); // cancelled before cleanUp
        vmPtr->viewModelScope().launch([&]() -> Task<void> {
            launchedFromCleanUp = true;
            co_return;
        });
    });
    vmPtr = &vm;
    lifecycle->onResume();
    int ticks = 0;
    vm.viewModelScope().launch([&]() -> Task<void> {
        while (true) {
            co_await delay(100);
            ++ticks;
        }
    });
    // Ticks fall at 100 and 200 ms; the third, due at 300, is cut off by onDestroy().
    clock->advanceBy(250);
    EXPECT_EQ(ticks, 2);
    lifecycle->onDestroy();
    clock->advanceBy(1000);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(vm.cleanUps, 1);
    EXPECT_FALSE(launchedFromCleanUp);
    // Launching in the ended scope is allowed but the body never starts.
    vm.viewModelScope().launch([&]() -> Task<void> {
        launchedFromCleanUp = true;
        co_return;
    });
    EXPECT_FALSE(launchedFromCleanUp);
}

TEST_F(ViewModelTest, ContextAlreadyDestroyedCancelsAndCleansUpAtOnceAndOnlyOnce)
{
    lifecycle->onCreate();
    lifecycle->onDestroy();
    // makeViewModel has the clean-up done before it returns, when the object is complete and the
    // overridden cleanUp() can be reached.
    const auto vm = makeViewModel<ScopeCheckingVM>(context());
    EXPECT_EQ(vm->cleanUps, 1);
    EXPECT_EQ(vm->scopeActiveInCleanUp, std::optional<bool>(false));
    EXPECT_FALSE(vm->viewModelScope().isActive());
    // Gives a clean-up still waiting in the event loop the chance to run, to show that it does not
    // happen twice.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(vm->cleanUps, 1);
}

// A view model dropped before the event loop turns has still been cleaned up.
TEST_F(ViewModelTest, AViewModelBornDestroyedAndDroppedAtOnceWasCleanedUp)
{
    lifecycle->onCreate();
    lifecycle->onDestroy();
    int cleanUps = 0;
    makeViewModel<CounterVM>(context(), [&]() { ++cleanUps; }).reset();
    EXPECT_EQ(cleanUps, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(cleanUps, 1);
}

TEST_F(ViewModelTest, AViewModelConstructedDirectlyOnADestroyedContextCleansUpWhenTheLoopTurns)
{
    lifecycle->onCreate();
    lifecycle->onDestroy();
    // Without makeViewModel the clean-up waits for the event loop: a virtual call from the base
    // constructor would not reach CounterVM::cleanUp(). The scope is inactive straight away all
    // the same.
    CounterVM vm(context());
    EXPECT_FALSE(vm.viewModelScope().isActive());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(vm.cleanUps, 1);
}

TEST_F(ViewModelTest, FailingWorkDoesNotCancelTheOtherWork)
{
    CounterVM vm(context());
    bool other = false;
    vm.viewModelScope().launch([&]() -> Task<void> {
        co_await delay(10);
        other = true;
    });
    vm.viewModelScope().launch([]() -> Task<void> {
        co_await delay(5);
        throw std::runtime_error("boom");
    });
    // The throw comes at 5 ms and the other job is due at 10, so it finishes only if the failure
    // leaves its siblings alone.
    clock->advanceBy(20);
    EXPECT_TRUE(other);
    EXPECT_TRUE(vm.viewModelScope().isActive());
}

TEST_F(ViewModelTest, EqualStateChangesNothingAndTheToolbarFollowsTheState)
{
    CounterVM vm(context());
    QSignalSpy changed(&vm, &BaseVM::stateChanged);
    auto toolbar = vm.toolbarState();
    EXPECT_EQ(toolbar.value(), std::nullopt); // the toolbar of the state at the first read: none
    EXPECT_EQ(toolbar.value(), vm.toolbarState().value());
    vm.setStateValue(CounterState{});
    EXPECT_EQ(changed.count(), 0);
    // Differs from the current state in count only: one stateChanged(), while the toolbar stays
    // empty.
    vm.setStateValue(CounterState{std::nullopt, 1});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(currentState(vm).count, 1);
    std::vector<std::optional<ToolbarState>> seen;
    OwnedScope screen;
    screen->launch(toolbar.collect([&](std::optional<ToolbarState> t) { seen.push_back(t); }));
    const ToolbarState titled(text::textString(QStringLiteral("Title")), std::nullopt, std::nullopt, std::nullopt);
    vm.setStateValue(CounterState{titled, 1});
    vm.setStateValue(CounterState{titled, 2}); // same toolbar: no toolbar change
    // The collector first gets the current empty toolbar, then the titled one once, although two
    // states carried it.
    EXPECT_EQ(seen, (std::vector<std::optional<ToolbarState>>{std::nullopt, titled}));
}

TEST_F(ViewModelTest, TheToolbarStreamEndsWithTheViewModel)
{
    std::shared_ptr<StateHolderImpl<CounterState>> holder =
        std::make_shared<StateHolderImpl<CounterState>>([] { return CounterState{}; });
    {
        CounterVM vm(context());
        (void)vm.toolbarState();
        // The view model is still alive here, so it is the end of the life cycle, not the
        // destructor, that stops the stream.
        lifecycle->onCreate();
        lifecycle->onDestroy();
        EXPECT_FALSE(vm.viewModelScope().isActive());
        EXPECT_EQ(vm.viewModelScope().job()->activeChildren(), 0u); // its collector is gone too
    }
}

TEST_F(ViewModelTest, UpdatesApplyInCallOrderEachSeeingTheOneBefore)
{
    CounterVM vm(context());
    OwnedScope scope;
    for (int i = 0; i < 3; ++i) {
        // No update suspends, so each finishes inside launch and the next starts from its result:
        // 0 becomes 1, then 11, then 111.
        scope->launch(updateState(vm, [](CounterState s) {
            s.count = s.count * 10 + 1;
            return s;
        }));
    }
    EXPECT_EQ(currentState(vm).count, 111);
    // A suspending update: another one runs in between and the later store wins.
    scope->launch(updateState(vm, [](CounterState s) -> Task<CounterState> {
        // The state was read before this wait, so s still has count 111 when the other update
        // stores 5; at 10 ms the -1 built on that old copy replaces the 5.
        co_await delay(10);
        s.count = -1;
        co_return s;
    }));
    scope->launch(updateState(vm, [](CounterState s) {
        s.count = 5;
        return s;
    }));
    EXPECT_EQ(currentState(vm).count, 5);
    clock->advanceBy(10);
    EXPECT_EQ(currentState(vm).count, -1);
}

TEST_F(ViewModelTest, OnEachVMStartsHalfASecondAfterCollectionBegins)
{
    CounterVM vm(context());
    MutableSharedFlow<int> hot(0, 8);
    std::vector<int> handled;
    vm.viewModelScope().launch(onEachVM(hot.asFlow(), [&](int v) { handled.push_back(v); }).collect([](int) {}));
    hot.tryEmit(1); // nobody collects yet: not seen
    // One millisecond short of the start, so 2 is missed just like 1; at 500 ms collecting begins
    // and 3 is the first value seen.
    clock->advanceBy(499);
    hot.tryEmit(2);
    EXPECT_TRUE(handled.empty());
    clock->advanceBy(1);
    hot.tryEmit(3);
    EXPECT_EQ(handled, (std::vector<int>{3}));

    MutableStateFlow<int> state(7);
    std::vector<int> states;
    vm.viewModelScope().launch(onEachVM(state.asFlow(), [&](int v) { states.push_back(v); }).collect([](int) {}));
    EXPECT_TRUE(states.empty());
    clock->advanceBy(500);
    // A state stream keeps its current value, so 7 is not lost although it was set before
    // collecting began.
    EXPECT_EQ(states, (std::vector<int>{7}));
}

class LazyVM : public StateAndEventsVMLazy<CounterState, int> {
public:
    using StateAndEventsVMLazy::StateAndEventsVMLazy;
    // Mutable because initialState() is const.
    mutable int initialStates = 0;

protected:
    CounterState initialState() const override
    {
        ++initialStates;
        return CounterState{std::nullopt, 3};
    }
};

TEST_F(ViewModelTest, LazyViewModelMakesItsStateOnlyWhenTouchedAndOnce)
{
    LazyVM untouched(context());
    EXPECT_EQ(untouched.initialStates, 0);
    LazyVM vm(context());
    // The first touch makes the holder, with count 3. The write and reads that follow use the same
    // holder, so the counter stays at 1.
    EXPECT_EQ(currentState(vm).count, 3);
    vm.setStateValue(CounterState{std::nullopt, 4});
    EXPECT_EQ(currentState(vm).count, 4);
    EXPECT_EQ(vm.initialStates, 1);
    EXPECT_EQ(vm.toolbarState().value(), std::nullopt);
}

TEST(ToolbarHolderTest, DefaultGivesANewEmptyStreamOnEveryRead)
{
    ToolbarHolder holder;
    auto a = holder.toolbarState();
    auto b = holder.toolbarState();
    EXPECT_EQ(a.value(), std::nullopt);
    EXPECT_EQ(b.value(), std::nullopt);
    EXPECT_EQ(a.subscriptionCount(), 0);
}

TEST_F(ViewModelTest, BackPressedCallbacksGoToTheContextsBackHandler)
{
    CounterVM vm(context());
    int backs = 0;
    auto callback = onBackPressed(vm, 0, [&]() { ++backs; });
    EXPECT_TRUE(vm.backHandler()->back());
    callback->setEnabled(false);
    // back() tells whether a callback took the press; with the only one disabled nobody does.
    EXPECT_FALSE(vm.backHandler()->back());
    // The returned callback is not kept, yet it still answers the press below. Its body suspends,
    // so the second count arrives only after 10 ms.
    onBackPressed(vm, 0, std::function<Task<void>()>([&]() -> Task<void> {
                      co_await delay(10);
                      ++backs;
                  }));
    vm.backHandler()->back();
    clock->advanceBy(10);
    EXPECT_EQ(backs, 2);
}

class ChildVM {
public:
    // Copies the text out of arg, which must not be null.
    explicit ChildVM(std::shared_ptr<component::ComponentContext> ctx, std::shared_ptr<QString> arg)
        : context(std::move(ctx)), argument(*arg)
    {
    }
    std::shared_ptr<component::ComponentContext> context;
    QString argument;
};

TEST_F(ViewModelTest, GetChildMakesTheChildWithAChildContextAndTheExtraArguments)
{
    auto module = di::Module::create([](di::Module& m) {
        // The factory finds its parameters by type: the context made by getChild and the extra
        // QString.
        m.factory<ChildVM>([](di::Registry&, const di::Parameters& p) {
            return std::make_shared<ChildVM>(p.find<component::ComponentContext>(), p.find<QString>());
        });
    });
    // Has to be in place before getChild, which gets the child from this registry.
    app::setKoinApp(di::Registry::start({module}));
    lifecycle->onResume();
    CounterVM vm(context());
    auto child = vm.getChild<ChildVM>(QStringLiteral("menu"), std::make_shared<QString>(QStringLiteral("extra")));
    EXPECT_EQ(child->argument, QStringLiteral("extra"));
    // The child's life cycle has caught up with the parent, which was resumed before the child was
    // made, and it follows the parent to the end as well.
    EXPECT_EQ(child->context->lifecycle()->state(), component::Lifecycle::State::Resumed);
    lifecycle->onDestroy();
    EXPECT_EQ(child->context->lifecycle()->state(), component::Lifecycle::State::Destroyed);
}

// A screen's view model whose request is still running when it is deleted (before its life cycle
// ends): none of the request's code may run into the half-destroyed view model.
class RequestVM : public CounterVM {
public:
    RequestVM(std::shared_ptr<component::ComponentContext> ctx, std::shared_ptr<std::vector<std::string>> log)
        : CounterVM(std::move(ctx)), m_log(std::move(log))
    {
    }
    // Starts two jobs that react differently to cancellation: the first waits in an ordinary
    // delay, the second from 10 ms on in a step that cannot be cancelled. Both touch members when
    // they resume, which must not happen once the object is gone.
    void request()
    {
        viewModelScope().launch([this]() -> Task<void> {
            try {
                co_await delay(5000);
                m_results.push_back("answer");
            } catch (const CancelledError&) {
                m_results.push_back("cancelled");
                m_log->push_back("clean-up ran in the deleted view model");
                throw;
            }
        });
        viewModelScope().launch([this]() -> Task<void> {
            try {
                co_await delay(10);
            } catch (const CancelledError&) {
            }
            // Lasts from 10 to 110 ms in the test, so the deletion falls inside it.
            co_await withNonCancellable([]() -> Task<void> { co_await delay(100); }());
            m_log->push_back("non-cancellable step resumed into the deleted view model");
        });
    }

private:
    // Shared with the test, which reads it after the view model has been deleted.
    std::shared_ptr<std::vector<std::string>> m_log;
    std::vector<std::string> m_results{"earlier"};
};

TEST_F(ViewModelTest, AViewModelDeletedMidRequestRunsNoMoreOfItsCoroutines)
{
    auto log = std::make_shared<std::vector<std::string>>();
    lifecycle->onResume();
    auto* vm = new RequestVM(context(), log);
    vm->request();
    clock->advanceBy(10); // the second request is in its non-cancellable step now
    delete vm;
    // Goes past both waits, which would have ended at 110 and 5000 ms, so a coroutine that
    // survived would have written to the log by now.
    clock->advanceBy(10000);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log->empty()) << log->front();
    EXPECT_EQ(clock->pendingTimers(), 0u);
    // The life cycle outlives the view model, so ending it now must not call into the deleted
    // object.
    lifecycle->onDestroy();
}

} // namespace
