#include "common/core/app/App.h"

#include "common/core/app/UninitializedPropertyError.h"

#include <QCoreApplication>
#include <QDebug>

#include <mutex>
#include <utility>

namespace tanvex::common::app {

namespace {

struct Globals {
    std::mutex lock;
    std::shared_ptr<di::Registry> registry;
    NonFatalSink sink = &logNonFatal;
};

Globals& globals()
{
    static Globals g;
    return g;
}

} // namespace

void setKoinApp(std::shared_ptr<di::Registry> registry)
{
    std::lock_guard guard(globals().lock);
    globals().registry = std::move(registry);
}

const std::shared_ptr<di::Registry>& koinApp()
{
    auto& g = globals();
    std::lock_guard guard(g.lock);
    if (!g.registry) {
        throw UninitializedPropertyError(QStringLiteral("koinApp"));
    }
    return g.registry;
}

di::Registry& koin()
{
    return *koinApp();
}

void setNonFatalSink(NonFatalSink sink)
{
    std::lock_guard guard(globals().lock);
    globals().sink = sink ? std::move(sink) : NonFatalSink(&logNonFatal);
}

void logNonFatal(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        qWarning("Non-fatal failure: %s", e.what());
    } catch (...) {
        qWarning("Non-fatal failure of an unknown kind");
    }
}

void reportNonFatal(std::exception_ptr error)
{
    if (!error || coroutines::isCancellation(error)) {
        return;
    }
    NonFatalSink sink;
    {
        std::lock_guard guard(globals().lock);
        sink = globals().sink;
    }
    try {
        sink(std::move(error));
    } catch (...) {
        qWarning("The non-fatal sink failed");
    }
}

coroutines::CoroutineScope tanvexScope()
{
    // What the kit cannot hand to a scope's handler (a handler that fails, a second failure of a
    // structured scope) is a non-fatal failure too.
    static const bool hooked = [] {
        coroutines::setNonFatalHook([](std::exception_ptr e) { reportNonFatal(std::move(e)); });
        return true;
    }();
    (void)hooked;
    return coroutines::CoroutineScope::create(true, [](std::exception_ptr e) { reportNonFatal(std::move(e)); });
}

namespace {
struct ApplicationScope {
    std::mutex lock;
    coroutines::CoroutineScope scope;
    // The end of the application object will end the scope (see applicationScope()).
    bool endAtExitPending = false;
    // endApplicationScope() is ending `scope` (a call from its clean-up has nothing to add).
    bool ending = false;
};

ApplicationScope& applicationScopeHolder()
{
    // Never destroyed: what runs at exit may still ask for it.
    static auto* holder = new ApplicationScope;
    return *holder;
}

void endApplicationScopeAtExit()
{
    {
        auto& holder = applicationScopeHolder();
        std::lock_guard guard(holder.lock);
        holder.endAtExitPending = false;
    }
    endApplicationScope();
}
} // namespace

coroutines::CoroutineScope applicationScope()
{
    auto& holder = applicationScopeHolder();
    std::lock_guard guard(holder.lock);
    if (!holder.scope) {
        holder.scope = tanvexScope();
        // The work of the application scope ends with the application object at the latest. Qt
        // runs each routine once, routines added while they run included: every scope made
        // until then (a later one after an ended one, or one made by another routine at exit)
        // has the end of the application object ahead of it.
        if (!holder.endAtExitPending) {
            holder.endAtExitPending = true;
            qAddPostRoutine(&endApplicationScopeAtExit);
        }
    }
    return holder.scope;
}

void endApplicationScope()
{
    coroutines::CoroutineScope ending;
    {
        auto& holder = applicationScopeHolder();
        std::lock_guard guard(holder.lock);
        if (holder.ending) {
            return;
        }
        ending = holder.scope;
        holder.ending = static_cast<bool>(ending);
    }
    if (!ending) {
        return;
    }
    // The ending scope stays the application scope until its work is over: what the clean-up
    // launches into the application scope meanwhile (a metric of a request that was cancelled,
    // say) is launched into a cancelled scope, so it never starts.
    {
        coroutines::IsolatedDispatchRegion now; // the clean-up runs here
        ending.cancel();
    }
    ending.abandon();
    auto& holder = applicationScopeHolder();
    std::lock_guard guard(holder.lock);
    holder.ending = false;
    holder.scope = {};
}

} // namespace tanvex::common::app
