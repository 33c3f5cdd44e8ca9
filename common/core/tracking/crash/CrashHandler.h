#pragma once

#include <QString>

namespace tanvex::common::tracking {

// The pending crash file: libraryPath() + "/pending_crash.log".
[[nodiscard]] QString pendingCrashPath();

// Installs the process's crash hook once: an unhandled exception (std::set_terminate, chaining the
// previous handler) or a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes its trace
// atomically to the pending crash file before the process ends. Later calls do nothing.
void installCrashHandler();

} // namespace tanvex::common::tracking
