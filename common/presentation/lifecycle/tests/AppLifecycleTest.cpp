/*
 * Checks the life cycle flows by driving a LifecycleRegistry by hand and reading the state, the
 * received events and a flag set by a waiting coroutine. Coroutines run in the fixture's scope,
 * and the tests turn the Qt event loop where a waiter or collector has to catch up. The last test
 * replaces the hand-driven registry with one that follows application states.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Flow.h"
#include "common/presentation/lifecycle/AppLifecycle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::lifecycle;
using State = component::Lifecycle::State;

namespace {

class AppLifecycleTest : public ::testing::Test {
protected:
    void waitInBackground()
    {
        // The flag is set after the wait, so it tells whether suspendWhileBackground() has
        // returned.
        scope->launch([this]() -> Task<void> {
            co_await appLifecycle.suspendWhileBackground();
            returned = true;
        });
    }
    void collectEvents()
    {
        scope->launch(appLifecycle.events().collect([this](AppLifecycleEvent e) { events.push_back(e); }));
    }

    ScopedVirtualClock clock;
    OwnedScope scope;
    AppLifecycle appLifecycle;
    std::shared_ptr<component::LifecycleRegistry> registry = std::make_shared<component::LifecycleRegistry>();
    std::vector<AppLifecycleEvent> events;
    bool returned = false;
};

TEST_F(AppLifecycleTest, StartsDestroyedAndWaitsUntilStarted)
{
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Destroyed);
    waitInBackground();
    // Gives the waiter a chance to run, so that the false flag means it is really still waiting.
    QCoreApplication::processEvents();
    EXPECT_FALSE(returned);
    appLifecycle.provide(registry);
    registry->onCreate();
    QCoreApplication::processEvents();
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Created);
    // Created lies below Started, so this change of state must not release the waiter.
    EXPECT_FALSE(returned);
    registry->onStart();
    QCoreApplication::processEvents();
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Started);
    EXPECT_TRUE(returned);
}

TEST_F(AppLifecycleTest, ReturnsAtOnceWhenResumed)
{
    appLifecycle.provide(registry);
    registry->onResume();
    // The event loop is not turned before the check, so the coroutine must pass the wait without
    // suspending.
    waitInBackground();
    EXPECT_TRUE(returned);
}

TEST_F(AppLifecycleTest, EventsReachThePresentCollectorsInOrder)
{
    appLifecycle.provide(registry);
    registry->onCreate(); // nobody collects: lost
    collectEvents();
    // The registry fills in the steps between: onResume() from Created yields Start and Resume,
    // and onStop() from Resumed yields Pause and Stop.
    registry->onResume();
    registry->onStop();
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (std::vector{AppLifecycleEvent::Start, AppLifecycleEvent::Resume, AppLifecycleEvent::Pause,
                                   AppLifecycleEvent::Stop}));
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Created);
}

TEST_F(AppLifecycleTest, ALaterProvideLeavesTheFirstLifecycle)
{
    appLifecycle.provide(registry);
    registry->onCreate();
    auto second = std::make_shared<component::LifecycleRegistry>();
    appLifecycle.provide(second);
    // If the first registry were still followed, this would push the state to Resumed instead of
    // leaving it at Created.
    registry->onResume();
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Created);
    second->onStart();
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Started);
}

TEST_F(AppLifecycleTest, TheApplicationStateDrivesItsLifecycle)
{
    // This local ends before the fixture's appLifecycle, so the destroy callback from its
    // destructor still finds a living subscriber.
    ApplicationStateLifecycle source;
    appLifecycle.provide(source.lifecycle());
    source.apply(Qt::ApplicationHidden);
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Created);
    source.apply(Qt::ApplicationInactive);
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Started);
    source.apply(Qt::ApplicationActive);
    EXPECT_EQ(appLifecycle.appLifecycleState().value(), State::Resumed);
}

} // namespace
