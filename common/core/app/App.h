#pragma once

// Process-wide anchors of the managed core: the started service registry and the coroutine
// scopes. The registry type is only declared here; include "common/core/di/Registry.h" to use it.

#include "common/core/coroutines/CoroutineScope.h"

#include <exception>
#include <functional>
#include <memory>

namespace tanvex::common::di {
class Registry;
}

namespace tanvex::common::app {

// The started registry. Set once by the app entry before anything looks services up.
void setKoinApp(std::shared_ptr<di::Registry> registry);
// The started registry; throws UninitializedPropertyError("koinApp") before setKoinApp.
[[nodiscard]] const std::shared_ptr<di::Registry>& koinApp();
// The registry every lookup outside constructor injection goes through (koinApp's registry).
[[nodiscard]] di::Registry& koin();

// Where non-fatal failures go. The crash reporter installs its own sink; until then (and in
// tests that install none) failures are written to the log.
using NonFatalSink = std::function<void(std::exception_ptr)>;
void setNonFatalSink(NonFatalSink sink);
// The default sink: logs the failure's text.
void logNonFatal(std::exception_ptr error);

// Reports a failure as a non-fatal crash event through the installed sink. Cancellations are
// ignored; never throws.
void reportNonFatal(std::exception_ptr error);

// A new, independent scope for a long-lived owner: a supervisor job without parent, the
// main-thread dispatcher in immediate mode and a handler that reports every failure that reaches
// it with reportNonFatal. The owner cancels it when it ends.
[[nodiscard]] coroutines::CoroutineScope tanvexScope();

// The scope of the running program (made by tanvexScope on first use). Start-up work, shared
// state streams and other process-wide work run in it, until endApplicationScope.
[[nodiscard]] coroutines::CoroutineScope applicationScope();

// Ends the work of the application scope, for the end of the program (or of a test's registry):
// it is cancelled, so every step that waits ends now and its clean-up runs while the objects it
// works on still exist, then abandoned, so nothing of it is resumed again. Until then
// applicationScope() is the ending scope, so work that the clean-up launches there never starts;
// after it, applicationScope() is a new scope. Also runs when the application object is destroyed
// (for every scope made until then), so no work of the application scope outlives it. Main thread.
void endApplicationScope();

} // namespace tanvex::common::app
