/*
 * Starts and ends the program's shared services. initWith builds and publishes the registry, sets
 * the image loader and launches startUp in the application scope; startUp runs the immediate
 * tasks, completes the gate and then executes the manager's other work. A failure to get the task
 * manager goes to the hook, or ends the process when none is set. release undoes the set-up in
 * reverse order.
 */
#include "app/root/startup/Init.h"

#include "app/di/CNRootModule.h"
#include "app/root/startup/StartUpGate.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/StartUpTaskManager.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/ImageLoader.h"

#include <mutex>

namespace tanvex::app::root {

namespace {

using common::coroutines::Task;

std::mutex& hookLock()
{
    static std::mutex lock;
    return lock;
}

StartUpFailureHook& hook()
{
    static StartUpFailureHook h;
    return h;
}

[[noreturn]] void endWithCrashReport(std::exception_ptr error)
{
    // Rethrown with no handler: std::terminate runs the crash handler with this failure current.
    try {
        std::rethrow_exception(std::move(error));
    } catch (...) {
        // Called inside the catch block so that the error is still the current exception when the
        // terminate handler runs.
        std::terminate();
    }
}

void startUpFailed(std::exception_ptr error)
{
    StartUpFailureHook h;
    {
        // The hook is copied under the lock and called outside it, so it may itself call
        // setStartUpFailureHook without deadlock.
        std::lock_guard guard(hookLock());
        h = hook();
    }
    // In a turn of its own on the main thread, away from any scope's handler.
    common::coroutines::postToMain([h, error]() {
        if (h) {
            h(error);
        } else {
            endWithCrashReport(error);
        }
    });
}

Task<void> startUp()
{
    co_await common::coroutines::nextEventLoopTurn();
    std::shared_ptr<common::utils::StartUpTaskManager> manager;
    try {
        manager = common::app::koin().get<common::utils::StartUpTaskManager>();
    } catch (const common::coroutines::CancelledError&) {
        // Cancellation is not a failed start, so it must not reach the hook or the crash path.
        throw;
    } catch (...) {
        startUpFailed(std::current_exception());
        co_return;
    }
    manager->executeImmediateTasks();
    // Completed after the immediate tasks have returned but before execute, so what waits on the
    // gate is not held up by the longer work.
    StartUpGate::complete();
    co_await manager->execute();
}

} // namespace

// An empty hook brings back the crash path.
void setStartUpFailureHook(StartUpFailureHook h)
{
    std::lock_guard guard(hookLock());
    hook() = std::move(h);
}

void initWith(std::shared_ptr<const common::di::Module> rootModule, const Modules& modules)
{
    Modules all;
    all.reserve(modules.size() + 1);
    all.push_back(std::move(rootModule));
    all.insert(all.end(), modules.begin(), modules.end());
    auto registry = common::di::Registry::start(all, true);
    // Must precede the launch: startUp looks up the task manager through koin().
    common::app::setKoinApp(registry);
    (void)common::images::swapDefaultImageLoader(registry->get<common::images::ImageLoader>());
    common::app::applicationScope().launch([]() { return startUp(); });
}

void release()
{
    // The program's work ends while what it works on is still there.
    common::app::endApplicationScope();
    (void)common::images::swapDefaultImageLoader(nullptr);
    common::app::setKoinApp(nullptr);
}

void init(const Modules& modules)
{
    initWith(di::cnRootModule(), modules);
}

} // namespace tanvex::app::root
