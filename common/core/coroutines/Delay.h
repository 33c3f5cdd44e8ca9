#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"

#include <optional>

namespace tanvex::common::coroutines {

struct DelayAwaiter {
    using is_kit_awaitable = void;
    qint64 ms;

    bool await_ready() const noexcept { return ms <= 0; }
    void await_suspend(std::coroutine_handle<> h, const Context& ctx) const
    {
        auto resumed = std::make_shared<bool>(false);
        auto c = clockPtr();
        const auto id = c->startTimer(ms, [h, resumed]() {
            if (!*resumed) {
                *resumed = true;
                dispatch(h);
            }
        });
        ctx.job->setSuspendHook([h, resumed, id, c]() {
            if (!*resumed) {
                *resumed = true;
                c->cancelTimer(id);
                dispatch(h);
            }
        });
    }
    void await_resume() const noexcept {}
};

// Suspends for `ms` milliseconds of the current clock; a cancellation ends it at once.
[[nodiscard]] inline DelayAwaiter delay(qint64 ms)
{
    return DelayAwaiter{ms};
}

struct YieldAwaiter {
    using is_kit_awaitable = void;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h, const Context&) const { dispatch(h); }
    void await_resume() const noexcept {}
};

// Lets other queued work run, then goes on (checks for cancellation).
[[nodiscard]] inline YieldAwaiter yieldNow()
{
    return {};
}

namespace detail {
struct TimeLimit {
    std::shared_ptr<JobState> job;
    std::exception_ptr cause;
    std::shared_ptr<Clock> clock;
    Clock::TimerId timer;
};

inline TimeLimit startTimeLimit(const Context& ctx, qint64 ms)
{
    auto job = JobState::create(JobState::Kind::Body, ctx.job, false);
    job->setScoped();
    auto cause = std::make_exception_ptr(TimeoutCancelledError(ms));
    std::weak_ptr<JobState> weak = job;
    auto c = clockPtr();
    const auto timer = c->startTimer(ms, [weak, cause]() {
        if (auto j = weak.lock()) {
            j->cancel(cause);
        }
    });
    return {job, cause, c, timer};
}

// Ends a time limit; true when the limit itself cancelled the work (not the caller).
inline bool endTimeLimit(const Context& ctx, const TimeLimit& limit)
{
    limit.clock->cancelTimer(limit.timer);
    const bool timedOut = !ctx.job->isCancelled() && limit.job->cancelCause() == limit.cause;
    limit.job->bodyFinished(nullptr);
    return timedOut;
}
} // namespace detail

// "Under a limit of `ms`": runs `task`; when the limit passes first, the work is cancelled (its
// pending steps do not run, its clean-up does) and the result is none. A cancellation of the
// caller is passed on. Task<void> gives true when the work completed.
template <class T>
auto withTimeout(qint64 ms, Task<T> task) -> Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>>
{
    Context ctx = co_await currentContext();
    auto limit = detail::startTimeLimit(ctx, ms);
    bool cancelled = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    try {
        if constexpr (std::is_void_v<T>) {
            detail::WithJob<void> inner{std::move(task), limit.job};
            co_await std::move(inner);
            result = true;
        } else {
            detail::WithJob<T> inner{std::move(task), limit.job};
            result.emplace(co_await std::move(inner));
        }
    } catch (const CancelledError&) {
        cancelled = true;
        if (!detail::endTimeLimit(ctx, limit)) {
            throw;
        }
    } catch (...) {
        detail::endTimeLimit(ctx, limit);
        throw;
    }
    if (!cancelled) {
        detail::endTimeLimit(ctx, limit);
    }
    if constexpr (std::is_void_v<T>) {
        co_return result.has_value();
    } else {
        co_return std::move(result);
    }
}

// The same, but a passed limit throws TimeoutCancelledError (a CancelledError) to the caller.
template <class T>
Task<T> withTimeoutOrThrow(qint64 ms, Task<T> task)
{
    Context ctx = co_await currentContext();
    auto limit = detail::startTimeLimit(ctx, ms);
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    try {
        if constexpr (std::is_void_v<T>) {
            detail::WithJob<void> inner{std::move(task), limit.job};
            co_await std::move(inner);
            result = true;
        } else {
            detail::WithJob<T> inner{std::move(task), limit.job};
            result.emplace(co_await std::move(inner));
        }
    } catch (...) {
        detail::endTimeLimit(ctx, limit);
        throw;
    }
    detail::endTimeLimit(ctx, limit);
    if constexpr (!std::is_void_v<T>) {
        co_return std::move(*result);
    }
}

// Runs `task` and turns any failure into a failed Result. A cancellation of the calling task is
// passed on; a cancellation caused by a time limit inside the work becomes a Timeout failure.
template <class T>
Task<Result<T>> runCatchingCancellable(Task<T> task)
{
    Context ctx = co_await currentContext();
    Error error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return Result<void>{};
        } else {
            co_return Result<T>(co_await std::move(task));
        }
    } catch (const CancelledError& e) {
        if (ctx.job->isCancelled()) {
            throw;
        }
        error = Error(ErrorKind::Timeout, QString::fromUtf8(e.what()));
    } catch (...) {
        error = errorFromException(std::current_exception());
    }
    co_return failure(std::move(error));
}

} // namespace tanvex::common::coroutines
