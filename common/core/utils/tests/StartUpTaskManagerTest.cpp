#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/StartUpTaskManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::utils;

namespace {

class FakeNetwork final : public NetworkAvailability {
public:
    Task<bool> waitAvailableNetwork() override
    {
        ++waits;
        co_await online.wait();
        co_return true;
    }
    CompletableSignal online;
    int waits = 0;
};

struct Log {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
};

class Immediate final : public ImmediateStartUpTask {
public:
    Immediate(Log& log, std::string name, bool fails = false) : m_log(log), m_name(std::move(name)), m_fails(fails) {}
    void execute() override
    {
        m_log.add(m_name);
        if (m_fails) {
            throw std::runtime_error(m_name + " failed");
        }
    }

private:
    Log& m_log;
    std::string m_name;
    bool m_fails;
};

class Timed final : public StartUpTask {
public:
    // Finishes after `ms` (never when negative); fails at the end when `fails`.
    Timed(Log& log, std::string name, qint64 ms, bool fails = false)
        : m_log(log), m_name(std::move(name)), m_ms(ms), m_fails(fails)
    {
    }
    Task<void> execute() override
    {
        m_log.add(m_name + " start");
        if (m_ms < 0) {
            co_await CompletableSignal().wait();
        }
        co_await delay(m_ms);
        if (m_fails) {
            throw std::runtime_error(m_name + " failed");
        }
        m_log.add(m_name + " end");
    }

private:
    Log& m_log;
    std::string m_name;
    qint64 m_ms;
    bool m_fails;
};

class StartUpTaskManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::setNonFatalSink([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                reports.emplace_back(ex.what());
            }
        });
    }
    void TearDown() override { app::setNonFatalSink({}); }

    ScopedVirtualClock clock;
    Log log;
    std::vector<std::string> reports;
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
};

TEST_F(StartUpTaskManagerTest, ImmediateTasksRunInOrderAndStopAtTheFirstFailure)
{
    StartUpTaskManager ok({}, {std::make_shared<Immediate>(log, "install"), std::make_shared<Immediate>(log, "fb")},
                          network);
    ok.executeImmediateTasks();
    EXPECT_TRUE(ok.immediateTasksExecuted());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"install", "fb"}));

    log.lines.clear();
    StartUpTaskManager failing({std::make_shared<Timed>(log, "config", 10)},
                               {std::make_shared<Immediate>(log, "a"), std::make_shared<Immediate>(log, "b", true),
                                std::make_shared<Immediate>(log, "c")},
                               network);
    EXPECT_THROW(failing.executeImmediateTasks(), std::runtime_error);
    EXPECT_FALSE(failing.immediateTasksExecuted());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(network->waits, 0); // no start-up task started

    StartUpTaskManager empty({}, {}, network);
    empty.executeImmediateTasks();
    EXPECT_TRUE(empty.immediateTasksExecuted());
}

TEST_F(StartUpTaskManagerTest, TasksWaitForTheNetworkRunTogetherAndOneFailureIsReported)
{
    StartUpTaskManager manager({std::make_shared<Timed>(log, "config", 300),
                                std::make_shared<Timed>(log, "account", 100, true),
                                std::make_shared<Timed>(log, "servers", 200)},
                               {}, network);
    auto job = app::applicationScope().launch([&]() -> Task<void> { co_await manager.execute(); });
    clock->advanceBy(5000);
    EXPECT_TRUE(log.lines.empty()); // offline: nothing starts, however long it takes
    EXPECT_FALSE(job.isCompleted());

    network->online.complete();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"config start", "account start", "servers start"}));
    clock->advanceBy(100);
    EXPECT_EQ(reports, std::vector<std::string>{"account failed"});
    clock->advanceBy(100);
    EXPECT_FALSE(job.isCompleted());
    clock->advanceBy(100);
    EXPECT_TRUE(job.isCompleted());
    const std::vector<std::string> expected{"config start", "account start", "servers start", "servers end",
                                            "config end"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(StartUpTaskManagerTest, ATaskThatNeverEndsKeepsExecuteRunningButNotTheOthers)
{
    StartUpTaskManager manager({std::make_shared<Timed>(log, "stuck", -1), std::make_shared<Timed>(log, "quick", 50)},
                               {}, network);
    network->online.complete();
    auto job = app::applicationScope().launch([&]() -> Task<void> { co_await manager.execute(); });
    clock->advanceBy(50);
    EXPECT_EQ(log.lines.back(), "quick end");
    EXPECT_FALSE(job.isCompleted());
    job.cancel(); // cancels the stuck task with it
    EXPECT_TRUE(job.isCompleted());
    EXPECT_TRUE(reports.empty());
}

TEST_F(StartUpTaskManagerTest, TheStubNeverGetsPastTheNetworkWait)
{
    auto stub = StartUpTaskManager::Stub();
    EXPECT_EQ(stub, StartUpTaskManager::Stub());
    stub->executeImmediateTasks();
    EXPECT_TRUE(stub->immediateTasksExecuted());
    auto job = app::applicationScope().launch([stub]() -> Task<void> { co_await stub->execute(); });
    clock->advanceBy(60'000);
    EXPECT_FALSE(job.isCompleted());
    job.cancel();
}

} // namespace
