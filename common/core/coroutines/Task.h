#pragma once

#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/Job.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tanvex::common::coroutines {

// What every task in a call chain sees: the job whose cancellation it obeys.
struct Context {
    std::shared_ptr<JobState> job;
};

// Awaitables of the kit take the awaiting task's context when they suspend:
//   bool await_ready();  void await_suspend(std::coroutine_handle<>, const Context&);  T await_resume();
// and optionally void await_cancelled() (called when they were resumed by a cancellation, or
// completed just as the job was cancelled, before CancelledError is thrown). They register a
// suspend hook on the context's job that resumes the coroutine when the job is cancelled.
template <class A>
concept KitAwaitable = requires { typename std::remove_cvref_t<A>::is_kit_awaitable; };

// Internal awaitables that need no context and are never cancelled (waiting for clean-up).
template <class A>
concept RawAwaitable = requires { typename std::remove_cvref_t<A>::is_raw_awaitable; };

template <class T>
class Task;

namespace detail {

[[noreturn]] void throwCancelled(const std::shared_ptr<JobState>& job);

template <class A>
struct CheckedAwaiter {
    A inner;
    Context ctx;
    bool suspended = false;

    bool await_ready()
    {
        if (ctx.job->isCancelled()) {
            return true;
        }
        return inner.await_ready();
    }
    auto await_suspend(std::coroutine_handle<> h)
    {
        suspended = true;
        return inner.await_suspend(h, ctx);
    }
    decltype(auto) await_resume()
    {
        ctx.job->clearSuspendHook();
        if (ctx.job->isCancelled()) {
            if constexpr (requires { inner.await_cancelled(); }) {
                if (suspended) {
                    inner.await_cancelled();
                }
            }
            throwCancelled(ctx.job);
        }
        return inner.await_resume();
    }
};

struct CurrentContextTag {};

template <class T>
struct WithJob;

class PromiseBase {
public:
    Context ctx;
    std::coroutine_handle<> continuation;
    // Set for a top-level (launched) task: called at the end instead of resuming a caller; it
    // must destroy the frame.
    std::function<void(std::coroutine_handle<>)> onDone;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept
        {
            PromiseBase& p = h.promise();
            if (p.continuation) {
                return p.continuation;
            }
            if (p.onDone) {
                auto done = std::move(p.onDone);
                done(h);
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { error = std::current_exception(); }

    template <class U>
    auto await_transform(Task<U>&& task) noexcept;
    template <class U>
    auto await_transform(Task<U>& task) noexcept;

    template <class U>
    auto await_transform(WithJob<U>&& w) noexcept;

    template <KitAwaitable A>
    CheckedAwaiter<std::remove_cvref_t<A>> await_transform(A&& a)
    {
        return {std::forward<A>(a), ctx};
    }

    template <RawAwaitable A>
    A&& await_transform(A&& a) noexcept
    {
        return std::forward<A>(a);
    }

    auto await_transform(CurrentContextTag) noexcept
    {
        struct Awaiter {
            Context ctx;
            bool await_ready() const noexcept { return true; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            Context await_resume() const noexcept { return ctx; }
        };
        return Awaiter{ctx};
    }
};

template <class T>
class Promise : public PromiseBase {
public:
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class V>
        requires std::convertible_to<V&&, T>
    void return_value(V&& v)
    {
        value.emplace(std::forward<V>(v));
    }
    T takeResult()
    {
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*value);
    }
};

template <>
class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void takeResult()
    {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

// Awaits a child task: the child inherits `ctx` (or a replacement job) and resumes the awaiting
// coroutine when it ends (symmetric transfer, no queueing).
template <class T>
struct TaskAwaiter {
    std::coroutine_handle<Promise<T>> handle;
    Context ctx;

    TaskAwaiter(std::coroutine_handle<Promise<T>> h, Context c) : handle(h), ctx(std::move(c)) {}
    TaskAwaiter(TaskAwaiter&& o) noexcept : handle(std::exchange(o.handle, {})), ctx(std::move(o.ctx)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    ~TaskAwaiter()
    {
        if (handle) {
            handle.destroy();
        }
    }
    bool await_ready() const noexcept { return !handle; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        handle.promise().ctx = ctx;
        handle.promise().continuation = awaiting;
        return handle;
    }
    T await_resume()
    {
        if (!handle) {
            throw std::logic_error("awaited an empty Task");
        }
        return handle.promise().takeResult();
    }
};

} // namespace detail

// Suspends until a job has finished (Job::join).
struct JoinAwaiter {
    using is_kit_awaitable = void;
    std::shared_ptr<JobState> target;

    bool await_ready() const { return !target || target->isFinished(); }
    void await_suspend(std::coroutine_handle<> h, const Context& ctx)
    {
        auto resumed = std::make_shared<bool>(false);
        auto resume = [h, resumed]() {
            if (!*resumed) {
                *resumed = true;
                dispatch(h);
            }
        };
        target->onFinished(resume);
        ctx.job->setSuspendHook(resume);
    }
    void await_resume() const noexcept {}
};

// A lazy coroutine: it starts when awaited (inheriting the awaiting task's job) or launched
// in a scope. Move-only; awaiting consumes it.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Task(Task&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Task& operator=(Task&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    [[nodiscard]] bool valid() const { return static_cast<bool>(m_handle); }
    std::coroutine_handle<promise_type> release() { return std::exchange(m_handle, {}); }

private:
    void reset()
    {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    std::coroutine_handle<promise_type> m_handle;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

template <class U>
auto PromiseBase::await_transform(Task<U>&& task) noexcept
{
    return TaskAwaiter<U>(task.release(), ctx);
}

template <class U>
auto PromiseBase::await_transform(Task<U>& task) noexcept
{
    return TaskAwaiter<U>(task.release(), ctx);
}

// Runs a task under another job (withTimeout, withNonCancellable, coroutineScope).
template <class T>
struct WithJob {
    Task<T> task;
    std::shared_ptr<JobState> job;
};

template <class U>
auto PromiseBase::await_transform(WithJob<U>&& w) noexcept
{
    return TaskAwaiter<U>(w.task.release(), Context{w.job});
}

} // namespace detail

// The context of the running task: `Context ctx = co_await currentContext();`
inline detail::CurrentContextTag currentContext()
{
    return {};
}

// Starts `task` as the body of `job` right now (inline, until its first suspension). When the
// body ends, `onResult` sees its promise (value or error), then `job` learns of the end and the
// frame is destroyed. `keepAlive` lives until then (the closure of a lambda coroutine, say).
// When `job` is already cancelled the body never runs.
template <class T>
void startBody(Task<T> task, const std::shared_ptr<JobState>& job,
               std::function<void(detail::Promise<T>&)> onResult = {}, std::shared_ptr<void> keepAlive = {})
{
    auto handle = task.release();
    if (!handle) {
        job->bodyFinished(nullptr);
        return;
    }
    if (job->isCancelled()) {
        handle.destroy();
        job->bodyFinished(nullptr);
        return;
    }
    auto& promise = handle.promise();
    promise.ctx = Context{job};
    promise.onDone = [job, onResult = std::move(onResult),
                      keepAlive = std::move(keepAlive)](std::coroutine_handle<> h) {
        auto typed = std::coroutine_handle<detail::Promise<T>>::from_address(h.address());
        auto& p = typed.promise();
        std::exception_ptr error = p.error;
        if (onResult) {
            onResult(p);
        }
        typed.destroy();
        job->bodyFinished(error);
    };
    DispatchRegion region;
    handle.resume();
}

} // namespace tanvex::common::coroutines
