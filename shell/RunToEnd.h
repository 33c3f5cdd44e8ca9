#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Task.h"

#include <QEventLoop>

#include <exception>
#include <optional>

namespace tanvex::shell {

// Runs `task` to its end on this thread, processing events meanwhile (for the few native calls
// that must answer at once, like the device id). Rethrows its failure.
template <class T>
T runToEnd(common::coroutines::Task<T> task)
{
    auto scope = common::coroutines::CoroutineScope::create(false);
    std::optional<T> out;
    std::exception_ptr error;
    scope.launch([&]() -> common::coroutines::Task<void> {
        try {
            out.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
    });
    QEventLoop loop;
    while (!out && !error) {
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*out);
}

} // namespace tanvex::shell
