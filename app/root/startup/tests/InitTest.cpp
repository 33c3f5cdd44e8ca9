// The core's start: the registry with the root module first, the shared image loader, the
// immediate tasks, the gate and the start-up tasks once a network is there. The gate is one per
// process, so the tests that see it closed come first.
#include "app/root/startup/Init.h"
#include "app/root/startup/StartUpGate.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/StartUpTaskManager.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/ImageLoader.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tanvex::app::root {
namespace {

using common::coroutines::CompletableSignal;
using common::coroutines::ScopedVirtualClock;
using common::coroutines::Task;
using common::di::Module;
using common::di::Registry;

// Shared by the manager's factory and both kinds of task, so the order of its entries is the order
// in which they ran.
struct Log {
    QStringList events;
};

class ImmediateTask final : public common::utils::ImmediateStartUpTask {
public:
    ImmediateTask(std::shared_ptr<Log> log, QString name, bool fails = false)
        : m_log(std::move(log)), m_name(std::move(name)), m_fails(fails)
    {
    }
    void execute() override
    {
        // Logged before the throw, so a failing task still shows: "immediate 1" without "immediate
        // 2" means the run stopped there.
        m_log->events << m_name;
        if (m_fails) {
            throw std::runtime_error("immediate task failed");
        }
    }

private:
    std::shared_ptr<Log> m_log;
    QString m_name;
    bool m_fails;
};

class Task_ final : public common::utils::StartUpTask {
public:
    Task_(std::shared_ptr<Log> log, QString name) : m_log(std::move(log)), m_name(std::move(name)) {}
    Task<void> execute() override
    {
        // The body never suspends, so the order of the log entries is the order in which the tasks
        // were started.
        m_log->events << m_name;
        co_return;
    }

private:
    std::shared_ptr<Log> m_log;
    QString m_name;
};

// Online once `online` completes.
class GatedNetwork final : public common::utils::NetworkAvailability {
public:
    CompletableSignal online;
    Task<bool> waitAvailableNetwork() override
    {
        co_await online.wait();
        co_return true;
    }
};

// Both modules of the override test define this type; `from` tells whose definition the registry
// served.
struct Marker {
    QString from;
};

class InitTest : public ::testing::Test {
protected:
    InitTest()
    {
        // Takes the place of the default hook, which would end the test process, and keeps the
        // failure's text for the test to look at.
        setStartUpFailureHook([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                failures << QString::fromUtf8(error.what());
            }
        });
    }
    ~InitTest() override
    {
        // The hook holds `this`, so it is taken back before the fixture goes. The registry is
        // dropped for the same reason: its definitions hold `this` too.
        setStartUpFailureHook({});
        common::app::setKoinApp(nullptr);
        (void)common::images::swapDefaultImageLoader(nullptr);
    }

    // The root module of these tests: an image loader, the manager (failing when asked) and a
    // marker definition.
    std::shared_ptr<const Module> rootModule(bool managerFails = false, bool immediateFails = false)
    {
        // The definitions run when the registry first needs them, long after this call returns, so
        // they read `log` and `network` through the fixture, which has to be alive then.
        return Module::create([this, managerFails, immediateFails](Module& m) {
            // The start installs the registry's image loader as the shared one, so even this small
            // tree needs a definition for it.
            m.single<common::images::ImageLoader>([] {
                return std::make_shared<common::images::ImageLoader>(
                    std::make_shared<common::images::ResourceImageLoader>(
                        0, std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{}));
            });
            m.single<common::utils::StartUpTaskManager>([this, managerFails, immediateFails] {
                if (managerFails) {
                    // Thrown before anything is logged, so an empty log proves that neither the
                    // manager nor a task got going.
                    throw std::runtime_error("no manager");
                }
                log->events << QStringLiteral("manager");
                // The start-up tasks are handed over first and the immediate ones second, the
                // reverse of the order in which they run.
                return std::make_shared<common::utils::StartUpTaskManager>(
                    std::vector<std::shared_ptr<common::utils::StartUpTask>>{std::make_shared<Task_>(log, "task A"),
                                                                             std::make_shared<Task_>(log, "task B")},
                    std::vector<std::shared_ptr<common::utils::ImmediateStartUpTask>>{
                        std::make_shared<ImmediateTask>(log, "immediate 1", immediateFails),
                        std::make_shared<ImmediateTask>(log, "immediate 2")},
                    network);
            });
            m.single<Marker>([] { return std::make_shared<Marker>(Marker{QStringLiteral("root")}); });
        });
    }

    ScopedVirtualClock clock;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<GatedNetwork> network = std::make_shared<GatedNetwork>();
    QStringList failures;
};

TEST_F(InitTest, AManagerThatCannotBeMadeIsFatalNoTaskRunsAndTheGateStaysClosed)
{
    // The call returns normally even here: the manager is made in the launched part, so its
    // failure reaches the hook only while the loop is settled.
    initWith(rootModule(true), {});
    common::coroutines::settle(*clock);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("no manager"))) << failures[0].toStdString();
    EXPECT_TRUE(log->events.isEmpty());
    EXPECT_FALSE(StartUpGate::isOpen());
}

TEST_F(InitTest, AFailingImmediateTaskSkipsTheRestAndKeepsTheGateClosed)
{
    int reported = 0;
    // The sink holds a local by reference, so the test puts an empty one in its place before it
    // ends.
    common::app::setNonFatalSink([&](std::exception_ptr) { ++reported; });
    initWith(rootModule(false, true), {});
    common::coroutines::settle(*clock);
    // With the network there, the missing "task A" and "task B" can only come from the failed
    // immediate task.
    network->online.complete();
    common::coroutines::settle(*clock);
    EXPECT_EQ(log->events, QStringList({"manager", "immediate 1"}));
    EXPECT_FALSE(StartUpGate::isOpen());
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(failures.isEmpty());
    common::app::setNonFatalSink({});
}

TEST_F(InitTest, TheGateOpensAfterTheImmediateTasksAndBeforeTheNetwork)
{
    bool waiterResumed = false;
    QStringList seenByWaiter;
    // Launched before the start, so it suspends on the closed gate. On resuming it copies the log,
    // which shows what had run by the time the gate opened.
    common::app::applicationScope().launch([&]() -> Task<void> {
        co_await StartUpGate::await();
        waiterResumed = true;
        seenByWaiter = log->events;
    });
    initWith(rootModule(), {});
    // The registry is the process's and the shared loader is the registry's before init returns;
    // the manager is taken once the caller has returned.
    EXPECT_EQ(common::images::defaultImageLoader(), common::app::koin().get<common::images::ImageLoader>());
    EXPECT_TRUE(log->events.isEmpty());
    common::coroutines::settle(*clock);
    EXPECT_EQ(log->events, QStringList({"manager", "immediate 1", "immediate 2"}));
    // From here on the gate is open for the whole process, so a test that needs it closed has to
    // stand above this one.
    EXPECT_TRUE(StartUpGate::isOpen());
    EXPECT_TRUE(waiterResumed);
    EXPECT_EQ(seenByWaiter, QStringList({"manager", "immediate 1", "immediate 2"}));

    // No network: no start-up task has run.
    clock->advanceBy(60'000);
    // A minute of virtual time has passed, and the three entries from before the network wait are
    // still the whole log.
    common::coroutines::settle(*clock);
    EXPECT_EQ(log->events.size(), 3);
    network->online.complete();
    common::coroutines::settle(*clock);
    EXPECT_EQ(log->events, QStringList({"manager", "immediate 1", "immediate 2", "task A", "task B"}));

    // An awaiter that comes later goes on at once.
    bool late = false;
    common::app::applicationScope().launch([&]() -> Task<void> {
        co_await StartUpGate::await();
        late = true;
    });
    // Checked without settling: the coroutine runs inside launch until it first suspends, and
    // awaiting an open gate does not suspend.
    EXPECT_TRUE(late);
}

TEST_F(InitTest, TheRootModuleComesFirstAndAHandedModuleReplacesItsDefinitions)
{
    initWith(rootModule(), {});
    EXPECT_EQ(common::app::koin().loadOrder().size(), 1u);
    EXPECT_EQ(common::app::koin().get<Marker>()->from, QStringLiteral("root"));
    // Lets the first start's launched part run before the second start replaces the process's
    // registry.
    common::coroutines::settle(*clock);

    const auto handed = Module::create(
        [](Module& m) { m.single<Marker>([] { return std::make_shared<Marker>(Marker{QStringLiteral("handed")}); }); });
    // A fresh root module again defines the marker as "root"; the handed module is loaded after
    // it, and the later definition wins.
    initWith(rootModule(), {handed});
    EXPECT_EQ(common::app::koin().loadOrder().size(), 2u);
    EXPECT_EQ(common::app::koin().loadOrder().back(), handed);
    EXPECT_EQ(common::app::koin().get<Marker>()->from, QStringLiteral("handed"));
    common::coroutines::settle(*clock);
}

} // namespace
} // namespace tanvex::app::root
