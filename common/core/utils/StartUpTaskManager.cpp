#include "common/core/utils/StartUpTaskManager.h"

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Sync.h"

namespace tanvex::common::utils {

namespace {
// A network that never comes.
class NoNetwork final : public NetworkAvailability {
public:
    coroutines::Task<bool> waitAvailableNetwork() override
    {
        co_await m_never.wait();
        co_return false;
    }

private:
    coroutines::CompletableSignal m_never;
};
} // namespace

StartUpTaskManager::StartUpTaskManager(std::vector<std::shared_ptr<StartUpTask>> tasks,
                                       std::vector<std::shared_ptr<ImmediateStartUpTask>> immediateTasks,
                                       std::shared_ptr<NetworkAvailability> connectivity)
    : m_tasks(std::move(tasks)), m_immediateTasks(std::move(immediateTasks)), m_connectivity(std::move(connectivity))
{
}

std::shared_ptr<StartUpTaskManager> StartUpTaskManager::Stub()
{
    static const auto stub = std::make_shared<StartUpTaskManager>(std::vector<std::shared_ptr<StartUpTask>>{},
                                                                  std::vector<std::shared_ptr<ImmediateStartUpTask>>{},
                                                                  std::make_shared<NoNetwork>());
    return stub;
}

void StartUpTaskManager::executeImmediateTasks()
{
    for (const auto& task : m_immediateTasks) {
        task->execute();
    }
    m_immediateTasksExecuted = true;
}

coroutines::Task<void> StartUpTaskManager::execute()
{
    (void)co_await m_connectivity->waitAvailableNetwork();
    co_await coroutines::supervisorScope([this](coroutines::CoroutineScope scope) -> coroutines::Task<void> {
        for (const auto& task : m_tasks) {
            scope.launch([task]() -> coroutines::Task<void> { co_await task->execute(); });
        }
        co_return;
    });
}

} // namespace tanvex::common::utils
