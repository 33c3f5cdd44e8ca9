#pragma once

#include <QString>

#include <exception>

namespace tanvex::common::tracking {

// The pending crash file: libraryPath() + "/pending_crash.log".
[[nodiscard]] QString pendingCrashPath();

// Installs the process's crash hook once: an unhandled exception (std::set_terminate, chaining the
// previous handler) or a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL; chaining the
// previous action) writes its trace atomically (a temporary file renamed over the target) to the
// pending crash file before the process ends: a trace that cannot be written whole (a full disk,
// the file size limit) is removed and the file stays as it was. Later calls do nothing.
void installCrashHandler();
// The same with another target file (tests).
void installCrashHandler(const QString& path);

// The trace text of a failure: "<type>: <message>" on the first line, then each nested cause as
// "Caused by: <type>: <message>".
[[nodiscard]] QString stackTraceText(std::exception_ptr error);

} // namespace tanvex::common::tracking
