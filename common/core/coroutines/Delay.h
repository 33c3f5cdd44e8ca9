#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"

#include <optional>

namespace tanvex::common::coroutines {

struct DelayAwaiter {
    using is_kit_awaitable = void;
    qint64 ms;
    std::weak_ptr<Clock> clock{};
    Clock::TimerId timer = 0;

    bool await_ready() const noexcept { return ms <= 0; }
    void await_suspend(Resumer resume, const Context&)
    {
        auto c = clockPtr();
        clock = c;
        timer = c->startTimer(ms, [resume]() { resume(); });
    }
    void await_cancelled()
    {
        if (auto c = clock.lock()) {
            c->cancelTimer(timer);
        }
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
    void await_suspend(const Resumer& resume, const Context&) const { resume(); }
    void await_resume() const noexcept {}
};

// Lets other queued work run, then goes on (checks for cancellation).
[[nodiscard]] inline YieldAwaiter yieldNow()
{
    return {};
}

struct NextTurnAwaiter {
    using is_kit_awaitable = void;
    bool await_ready() const noexcept { return false; }
    void await_suspend(const Resumer& resume, const Context&) const
    {
        postToMain([resume]() { resume(); });
    }
    void await_cancelled() const noexcept {}
    void await_resume() const noexcept {}
};

// Goes on in a later turn of the main thread's event loop, once whatever called into the
// coroutine has returned (a cancellation ends the wait at once).
[[nodiscard]] inline NextTurnAwaiter nextEventLoopTurn()
{
    return {};
}

namespace detail {
// The job of one time limit, a child of the caller's: its timer cancels it with its own cause.
// Ended (timer stopped, body over) by end() or, when the frame goes first, by the destructor.
class TimeLimit {
public:
    TimeLimit(const Context& ctx, qint64 ms)
        : m_job(JobState::create(JobState::Kind::Body, ctx.job, false)),
          m_cause(std::make_exception_ptr(TimeoutCancelledError(ms))),
          m_caller(ctx.job)
    {
        m_job->setScoped();
        auto c = clockPtr();
        m_clock = c;
        std::weak_ptr<JobState> weak = m_job;
        m_timer = c->startTimer(ms, [weak, cause = m_cause]() {
            if (auto j = weak.lock()) {
                j->cancel(cause);
            }
        });
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;
    ~TimeLimit() { end(); }

    [[nodiscard]] const std::shared_ptr<JobState>& job() const { return m_job; }

    // Ends the limit; true when the limit itself cancelled the work (not the caller).
    bool end()
    {
        if (m_ended) {
            return m_timedOut;
        }
        m_ended = true;
        if (auto c = m_clock.lock()) {
            c->cancelTimer(m_timer);
        }
        m_timedOut = !m_caller->isCancelled() && m_job->cancelCause() == m_cause;
        m_job->bodyFinished(nullptr);
        return m_timedOut;
    }

private:
    std::shared_ptr<JobState> m_job;
    std::exception_ptr m_cause;
    std::shared_ptr<JobState> m_caller;
    std::weak_ptr<Clock> m_clock;
    Clock::TimerId m_timer = 0;
    bool m_ended = false;
    bool m_timedOut = false;
};
} // namespace detail

// "Under a limit of `ms`": runs `task`; when the limit passes first, the work is cancelled (its
// pending steps do not run, its clean-up does) and the result is none. A limit of 0 or less has
// passed already: the work does not run at all. A cancellation of the caller is passed on.
// Task<void> gives true when the work completed.
template <class T>
auto withTimeout(qint64 ms, Task<T> task) -> Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>>
{
    Context ctx = co_await currentContext();
    if (ctx.job->isCancelled()) {
        detail::throwCancelled(ctx.job);
    }
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    if (ms > 0) {
        detail::TimeLimit limit(ctx, ms);
        bool cancelled = false;
        try {
            if constexpr (std::is_void_v<T>) {
                detail::WithJob<void> inner{std::move(task), limit.job()};
                co_await std::move(inner);
                result = true;
            } else {
                detail::WithJob<T> inner{std::move(task), limit.job()};
                result.emplace(co_await std::move(inner));
            }
        } catch (const CancelledError&) {
            cancelled = true;
            if (!limit.end()) {
                throw;
            }
        }
        if (!cancelled && limit.end()) {
            result.reset(); // the limit passed first; what the work made of it does not count
        }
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
    if (ctx.job->isCancelled()) {
        detail::throwCancelled(ctx.job);
    }
    if (ms <= 0) {
        throw TimeoutCancelledError(ms);
    }
    detail::TimeLimit limit(ctx, ms);
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    if constexpr (std::is_void_v<T>) {
        detail::WithJob<void> inner{std::move(task), limit.job()};
        co_await std::move(inner);
        result = true;
    } else {
        detail::WithJob<T> inner{std::move(task), limit.job()};
        result.emplace(co_await std::move(inner));
    }
    if (limit.end()) {
        throw TimeoutCancelledError(ms);
    }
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
