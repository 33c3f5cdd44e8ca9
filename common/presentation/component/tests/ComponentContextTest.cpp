/*
 * Checks life cycles, back handling, child contexts and saved state by driving LifecycleRegistry
 * objects by hand and comparing the states, counters and logs that result. The context tests hang
 * a child on a parent, with or without a life cycle of its own, and then move either side to see
 * which one governs. No event loop runs: the effects are expected as soon as the triggering call
 * returns.
 */
#include "common/presentation/component/ComponentContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tanvex::common::component;
using State = Lifecycle::State;

namespace {

// Writes events into a log that several recorders can share, as "a:create" with a name and
// "create" without. The log is held by reference and must outlive the recorder.
class Recorder final : public LifecycleCallbacks {
public:
    explicit Recorder(std::vector<std::string>& log, std::string name = {}) : m_log(log), m_name(std::move(name)) {}
    void onCreate() override { add("create"); }
    void onStart() override { add("start"); }
    void onResume() override { add("resume"); }
    void onPause() override { add("pause"); }
    void onStop() override { add("stop"); }
    void onDestroy() override { add("destroy"); }

private:
    void add(const char* e) { m_log.push_back(m_name.empty() ? e : m_name + ":" + e); }
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(LifecycleTest, MovesStepByStepAndCatchesLateSubscribersUp)
{
    LifecycleRegistry lifecycle;
    std::vector<std::string> log;
    Recorder early(log, "a");
    lifecycle.subscribe(&early);
    lifecycle.onResume();
    // This one joins at Resumed, so subscribe() itself logs its create, start and resume before it
    // returns.
    Recorder late(log, "b");
    lifecycle.subscribe(&late);
    lifecycle.onDestroy();
    // On the way down a step reaches both subscribers, the later one first, before the next step
    // begins: b:pause, a:pause, then b:stop, a:stop.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:start", "a:resume", "b:create", "b:start", "b:resume",
                                             "b:pause", "a:pause", "b:stop", "a:stop", "b:destroy", "a:destroy"}));
    EXPECT_EQ(lifecycle.state(), State::Destroyed);
    lifecycle.onResume(); // nothing leaves Destroyed
    EXPECT_EQ(lifecycle.state(), State::Destroyed);
}

TEST(LifecycleTest, DoOnDestroyRunsOnceAndAtOnceWhenAlreadyDestroyed)
{
    LifecycleRegistry lifecycle;
    int runs = 0;
    doOnDestroy(lifecycle, [&]() { ++runs; });
    lifecycle.onCreate();
    lifecycle.onDestroy();
    // The repeated onDestroy() returns early, so the count stays at 1.
    lifecycle.onDestroy();
    EXPECT_EQ(runs, 1);
    doOnDestroy(lifecycle, [&]() { ++runs; });
    EXPECT_EQ(runs, 2);
}

TEST(BackHandlerTest, HighestEnabledPriorityWinsThenTheLastRegistered)
{
    BackHandler handler;
    std::vector<std::string> log;
    // The first two callbacks share the default priority, so popUp, registered later, answers
    // before screen.
    auto screen = std::make_shared<BackCallback>([&]() { log.push_back("screen"); });
    auto popUp = std::make_shared<BackCallback>([&]() { log.push_back("popUp"); });
    auto root = std::make_shared<BackCallback>([&]() { log.push_back("root"); }, true, BackCallback::PriorityMax);
    handler.registerCallback(screen);
    handler.registerCallback(popUp);
    EXPECT_TRUE(handler.back());
    handler.registerCallback(root);
    handler.back();
    // With root and popUp disabled only screen is left to answer; once it is disabled too, back()
    // has nobody to call and gives false.
    root->setEnabled(false);
    popUp->setEnabled(false);
    handler.back();
    screen->setEnabled(false);
    EXPECT_FALSE(handler.back());
    EXPECT_FALSE(handler.isEnabled());
    EXPECT_EQ(log, (std::vector<std::string>{"popUp", "root", "screen"}));
}

TEST(ComponentContextTest, ChildFollowsItsParentAndItsOwnLifecycle)
{
    auto parentLifecycle = std::make_shared<LifecycleRegistry>();
    DefaultComponentContext parent(parentLifecycle);
    auto own = std::make_shared<LifecycleRegistry>();
    // The child is expected at the lower of the two states: parent Resumed with own Initialized
    // gives Initialized, and own Resumed with parent Started gives Started.
    auto child = childContext(parent, QStringLiteral("child"), own);
    std::vector<std::string> log;
    Recorder recorder(log);
    child->lifecycle()->subscribe(&recorder);
    parentLifecycle->onResume();
    EXPECT_EQ(child->lifecycle()->state(), State::Initialized); // its own life cycle is not created
    own->onStart();
    EXPECT_EQ(child->lifecycle()->state(), State::Started);
    own->onResume();
    parentLifecycle->onPause();
    EXPECT_EQ(child->lifecycle()->state(), State::Started);
    // Ending the child's own life cycle takes it from Started through stop to destroy, while the
    // parent stays at Started.
    own->onDestroy();
    EXPECT_EQ(child->lifecycle()->state(), State::Destroyed);
    EXPECT_EQ(parentLifecycle->state(), State::Started);
    EXPECT_EQ(log, (std::vector<std::string>{"create", "start", "resume", "pause", "stop", "destroy"}));
}

// Counts onDestroy calls in an int that belongs to the test, so the number can be read whatever
// becomes of the instance.
class CountingInstance final : public InstanceKeeper::Instance {
public:
    explicit CountingInstance(int& destroyed) : m_destroyed(destroyed) {}
    void onDestroy() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

TEST(ComponentContextTest, DestroyedChildLeavesItsParentsKeepersAndBackHandler)
{
    auto parentLifecycle = std::make_shared<LifecycleRegistry>();
    DefaultComponentContext parent(parentLifecycle);
    parentLifecycle->onResume();
    auto own = std::make_shared<LifecycleRegistry>();
    own->onResume();
    auto child = childContext(parent, QStringLiteral("menu"), own);
    int destroyed = 0;
    child->instanceKeeper()->put(QStringLiteral("vm"), std::make_shared<CountingInstance>(destroyed));
    child->stateKeeper()->registerSupplier(QStringLiteral("scroll"), []() { return QVariant(42); });
    int backs = 0;
    child->backHandler()->registerCallback(std::make_shared<BackCallback>([&]() { ++backs; }));

    // The child's values are nested as a map under its key in the parent, so the parent's save()
    // gives menu -> {scroll: 42}.
    EXPECT_EQ(parent.stateKeeper()->save().at(QStringLiteral("menu")).toMap().value(QStringLiteral("scroll")).toInt(),
              42);
    EXPECT_TRUE(parent.backHandler()->back());
    EXPECT_EQ(backs, 1);
    // The first child still holds the key "menu", so making a second one under it has to throw.
    EXPECT_THROW((void)childContext(parent, QStringLiteral("menu")), std::logic_error);

    // The child's end must undo what it set up in the parent: its instance is told, and its state
    // supplier, its entry in the instance keeper and its back handling are gone.
    own->onDestroy();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(parent.stateKeeper()->isRegistered(QStringLiteral("menu")));
    EXPECT_EQ(parent.instanceKeeper()->get(QStringLiteral("menu")), nullptr);
    EXPECT_FALSE(parent.backHandler()->back());
    // the key can be used again
    auto again = childContext(parent, QStringLiteral("menu"));
    // Made without a life cycle of its own, this child follows the parent alone, which is still
    // Resumed.
    EXPECT_EQ(again->lifecycle()->state(), State::Resumed);
}

TEST(ComponentContextTest, AChildTakesBackOnlyWhileItIsStarted)
{
    auto parentLifecycle = std::make_shared<LifecycleRegistry>();
    DefaultComponentContext parent(parentLifecycle);
    parentLifecycle->onResume();
    auto own = std::make_shared<LifecycleRegistry>();
    own->onCreate(); // a screen under another one
    auto child = childContext(parent, QStringLiteral("below"), own);
    int backs = 0;
    child->backHandler()->registerCallback(std::make_shared<BackCallback>([&]() { ++backs; }));

    // The callback itself is enabled, but the child is only Created, below Started, so the parent
    // must not reach it.
    EXPECT_FALSE(parent.backHandler()->back());
    own->onResume(); // on top again
    EXPECT_TRUE(parent.backHandler()->back());
    own->onStop();
    EXPECT_FALSE(parent.backHandler()->isEnabled());
    own->onStart();
    EXPECT_TRUE(parent.backHandler()->back());
    // Of the three back() calls the first was refused, which leaves two.
    EXPECT_EQ(backs, 2);
    // The parent stopped stops its children too.
    parentLifecycle->onStop();
    // The child's own life cycle is still Started here; the parent at Created is what pulls it
    // down.
    EXPECT_FALSE(parent.backHandler()->isEnabled());
}

TEST(ComponentContextTest, ChildIsDestroyedWithItsParent)
{
    auto parentLifecycle = std::make_shared<LifecycleRegistry>();
    DefaultComponentContext parent(parentLifecycle);
    parentLifecycle->onCreate();
    auto child = childContext(parent, QStringLiteral("child"));
    // Both contexts use the key "child" without a clash, because keys need to be unique only
    // within one parent.
    auto grandChild = childContext(*child, QStringLiteral("child"));
    EXPECT_EQ(grandChild->lifecycle()->state(), State::Created);
    // One call on the topmost life cycle has to reach both levels below it.
    parentLifecycle->onDestroy();
    EXPECT_EQ(child->lifecycle()->state(), State::Destroyed);
    EXPECT_EQ(grandChild->lifecycle()->state(), State::Destroyed);
}

TEST(ComponentContextTest, TheStubStaysInitializedAndTakesNoBack)
{
    EXPECT_EQ(contextStub()->lifecycle()->state(), State::Initialized);
    EXPECT_FALSE(contextStub()->backHandler()->isEnabled());
}

TEST(StateKeeperTest, ConsumeGivesTheSavedValueOnce)
{
    StateKeeper keeper({{QStringLiteral("k"), QVariant(1)}});
    EXPECT_EQ(keeper.consume(QStringLiteral("k")), QVariant(1));
    // The first consume erased the entry, so the answer is no value at all rather than an empty
    // QVariant.
    EXPECT_EQ(keeper.consume(QStringLiteral("k")), std::nullopt);
}

} // namespace
