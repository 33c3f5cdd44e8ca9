#pragma once

#include "common/core/di/Module.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace tanvex::app::root {

using Modules = std::vector<std::shared_ptr<const common::di::Module>>;

// The managed core's start, once per process, on the main thread:
// 1. starts the service registry, overriding allowed, with cnRootModule and then `modules`,
//    creating the singletons marked as created at start;
// 2. makes it the process's registry (common::app::koinApp);
// 3. installs the registry's image loader as the process's shared one;
// 4. launches the start-up in the application scope: once the caller has returned (next turn
//    of the event loop) it takes the StartUpTaskManager from the registry on the main thread (its
//    tasks hold objects of this thread), runs the immediate tasks in order, opens StartUpGate,
//    waits for a network and runs every start-up task at the same time.
// A manager that cannot be made is fatal: the failure goes to the start-up failure hook (by
// default it ends the process through the crash handler), no task runs and the gate stays
// closed. A failing immediate task stops the rest and keeps the gate closed; it and a failing
// start-up task are reported as non-fatal. A failure of steps 1 to 3 is raised to the caller.
void init(const Modules& modules);
// The same with another first module (tests start the start-up over a smaller tree).
void initWith(std::shared_ptr<const common::di::Module> rootModule, const Modules& modules);
// Ends the work of the application scope, then lets go of what init made the process's own (the
// registry, the shared image loader), so that
// it ends now rather than after the program's last line: the program calls it after its main
// loop, while its application object is still there (their network clients' threads close
// their kept connections as they end, which needs Qt's TLS back end of that application).
void release();

// Where a start-up manager that cannot be made goes. The default rethrows it where nothing
// catches it, so the process ends with the crash handler's report.
using StartUpFailureHook = std::function<void(std::exception_ptr)>;
void setStartUpFailureHook(StartUpFailureHook hook);

} // namespace tanvex::app::root
