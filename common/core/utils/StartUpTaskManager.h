#pragma once

#include "common/core/utils/StartUpTask.h"

#include <memory>
#include <vector>

namespace tanvex::common::utils {

// What the start-up needs of the connectivity manager.
class NetworkAvailability {
public:
    virtual ~NetworkAvailability() = default;
    // Returns at once when online, otherwise with the first online verdict.
    virtual coroutines::Task<bool> waitAvailableNetwork() = 0;
};

// Brings the core up once per process: the immediate tasks in order on the caller's thread,
// then, once a network is available, every start-up task at the same time.
class StartUpTaskManager {
public:
    StartUpTaskManager(std::vector<std::shared_ptr<StartUpTask>> tasks,
                       std::vector<std::shared_ptr<ImmediateStartUpTask>> immediateTasks,
                       std::shared_ptr<NetworkAvailability> connectivity);

    // A manager without tasks whose network never comes (bound until the real one replaces it).
    [[nodiscard]] static std::shared_ptr<StartUpTaskManager> Stub();

    // Runs the immediate tasks in list order and then sets immediateTasksExecuted. A task that
    // throws stops the loop: the rest are skipped, the flag stays false, the error goes on.
    void executeImmediateTasks();
    // Waits for a network (no time limit), then starts every task in list order in one
    // supervisor scope and returns when all have ended. A failing task goes to the handler of the
    // caller's scope and leaves the others running.
    coroutines::Task<void> execute();

    [[nodiscard]] bool immediateTasksExecuted() const { return m_immediateTasksExecuted; }
    void setImmediateTasksExecuted(bool value) { m_immediateTasksExecuted = value; }

    [[nodiscard]] const std::vector<std::shared_ptr<StartUpTask>>& tasks() const { return m_tasks; }
    [[nodiscard]] const std::vector<std::shared_ptr<ImmediateStartUpTask>>& immediateTasks() const
    {
        return m_immediateTasks;
    }

private:
    std::vector<std::shared_ptr<StartUpTask>> m_tasks;
    std::vector<std::shared_ptr<ImmediateStartUpTask>> m_immediateTasks;
    std::shared_ptr<NetworkAvailability> m_connectivity;
    bool m_immediateTasksExecuted = false;
};

} // namespace tanvex::common::utils
