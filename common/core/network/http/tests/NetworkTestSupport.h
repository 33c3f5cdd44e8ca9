#pragma once

// Helpers for network tests: driving a task with real sockets while the virtual clock stands
// still (so no time limit fires unless the test advances it), and one PKI folder per test binary.

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/result/Error.h"

#include <QString>
#include <QTemporaryDir>

#include <ostream>

#include <exception>
#include <optional>
#include <stdexcept>

namespace tanvex::tests {

// Runs `task` on the Qt event loop until it ends; never advances a virtual clock.
template <class T>
T drive(common::coroutines::Task<T> task, int realLimitMs = 20000)
{
    using namespace common::coroutines;
    auto scope = CoroutineScope::create(false);
    auto deferred = scope.async(std::move(task));
    if (!processEventsUntil([&] { return deferred.isCompleted(); }, realLimitMs)) {
        scope.cancel();
        throw std::runtime_error("drive: the task did not finish");
    }
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> out;
    std::exception_ptr error;
    auto reader = CoroutineScope::create(false);
    reader.launch([&]() -> Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await deferred.await();
                out = true;
            } else {
                out.emplace(co_await deferred.await());
            }
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*out);
    }
}

// The Error a task failed with (fails the test when it did not fail with an ErrorException).
template <class T>
common::Error driveError(common::coroutines::Task<T> task)
{
    try {
        drive(std::move(task));
    } catch (const common::ErrorException& e) {
        return e.error();
    }
    throw std::runtime_error("driveError: the task did not fail with an Error");
}

// A folder for the test PKI, made once per test binary and removed at exit.
inline const QString& pkiDirectory()
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/pki");
    return path;
}

} // namespace tanvex::tests

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
