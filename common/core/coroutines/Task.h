#pragma once

#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/Job.h"

#include <atomic>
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

// What every task in a call chain sees: the job whose cancellation it obeys, and the launched
// job whose coroutine frame the chain runs in (its owner's lifetime and its thread).
struct Context {
    std::shared_ptr<JobState> job;
    std::shared_ptr<JobState> root;
};

namespace detail {
// One suspension of a coroutine. Exactly one party ends it (claim): the awaited operation, a
// cancellation, or the destruction of the frame. The resumption always runs on the frame's own
// thread (posted there from any other), through dispatch, and never into a frame that is gone or
// whose owner is gone (an abandoned frame is destroyed instead of resumed).
class Suspension : public std::enable_shared_from_this<Suspension> {
public:
    Suspension(std::coroutine_handle<> h, std::shared_ptr<JobState> root);
    ~Suspension();
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

    // True for the one caller that ends the wait. Any thread.
    bool claim() { return !m_claimed.exchange(true, std::memory_order_acq_rel); }
    // Resumes the claimed wait on the frame's thread. Any thread.
    void resume();
    // The frame is being destroyed: nothing resumes it after this (frame's thread).
    void kill()
    {
        m_claimed.store(true, std::memory_order_release);
        m_dead = true;
    }

private:
    void resumeHere();
    std::coroutine_handle<> m_h;
    std::shared_ptr<JobState> m_root;
    QThread* m_thread;
    std::atomic<bool> m_claimed = false;
    bool m_dead = false;
};
} // namespace detail

// What an awaitable of the kit is given to end its wait: call it once the awaited thing has
// happened, from any thread. Only the first of the operation, a cancellation and the frame's
// destruction counts; later calls do nothing (false). Copies share one wait.
class Resumer {
public:
    Resumer() = default;
    explicit Resumer(std::shared_ptr<detail::Suspension> s) : m_s(std::move(s)) {}

    bool operator()() const
    {
        if (!tryClaim()) {
            return false;
        }
        resume();
        return true;
    }
    // In two steps, for an awaitable that must record its outcome between winning the wait and
    // resuming (a lock handed over): tryClaim(), then resume() once it returned true.
    [[nodiscard]] bool tryClaim() const { return m_s && m_s->claim(); }
    void resume() const { m_s->resume(); }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(m_s); }
    [[nodiscard]] bool sameWait(const Resumer& o) const { return m_s == o.m_s; }

private:
    std::shared_ptr<detail::Suspension> m_s;
};

// Awaitables of the kit (inside a Task, only these can be awaited, so nothing can wait without
// obeying cancellation):
//   using is_kit_awaitable = void;
//   bool await_ready();
//   void (or bool: false = do not suspend) await_suspend(Resumer, const Context&);
//       registers the wait; the Resumer is called when it ends (any thread)
//   T await_resume();
// and optionally:
//   void await_cancelled();  undoes the registration when the wait ended without its result
//       being taken: the job was cancelled (at once, so nothing piles up), or the frame is
//       being destroyed. Called on the frame's thread.
//   static constexpr bool cancellable = false;  a cancellation does not end the wait (work
//       that refers to the caller's data, like a background function); it is raised when the
//       wait ends.
// The kit wraps each one: a cancellation of the job ends the wait at once and raises
// CancelledError, the resumption happens on the coroutine's own thread, and a frame whose owner
// was destroyed is never resumed.
template <class A>
concept KitAwaitable = requires { typename std::remove_cvref_t<A>::is_kit_awaitable; };

// Internal awaitables that never raise cancellation (waiting for clean-up): the same protocol,
// tagged is_raw_awaitable.
template <class A>
concept RawAwaitable = requires { typename std::remove_cvref_t<A>::is_raw_awaitable; };

template <class T>
class Task;

namespace detail {

[[noreturn]] void throwCancelled(const std::shared_ptr<JobState>& job);

template <class A>
constexpr bool isCancellable()
{
    if constexpr (requires { A::cancellable; }) {
        return A::cancellable;
    } else {
        return true;
    }
}

// Wraps an awaitable of the kit for one co_await (see KitAwaitable). `Raw`: the wait neither
// ends on cancellation nor raises it.
template <class A, bool Raw = false>
class CheckedAwaiter {
public:
    template <class X>
    CheckedAwaiter(X&& inner, Context ctx) : m_inner(std::forward<X>(inner)), m_ctx(std::move(ctx))
    {
    }
    CheckedAwaiter(const CheckedAwaiter&) = delete;
    CheckedAwaiter& operator=(const CheckedAwaiter&) = delete;
    ~CheckedAwaiter()
    {
        if (!m_pending) {
            return;
        }
        // The frame is destroyed while it waits: nothing may resume it, and the wait is undone.
        if (auto s = m_suspension.lock()) {
            s->kill();
        }
        m_ctx.job->clearSuspendHook();
        if constexpr (requires { m_inner.await_cancelled(); }) {
            m_inner.await_cancelled();
        }
    }

    bool await_ready()
    {
        if (abandoned()) {
            return false;
        }
        if constexpr (!Raw) {
            if (m_ctx.job->isCancelled()) {
                return true;
            }
        }
        return m_inner.await_ready();
    }

    bool await_suspend(std::coroutine_handle<> h)
    {
        if (abandoned()) {
            // The owner went while this step ran: the frame goes without running any further.
            dispatch([root = m_ctx.root]() { root->destroyFrame(); });
            return true;
        }
        auto s = std::make_shared<Suspension>(h, m_ctx.root);
        m_suspension = s;
        m_pending = true;
        if constexpr (!Raw && isCancellable<A>()) {
            m_ctx.job->setSuspendHook([s]() {
                if (s->claim()) {
                    s->resume();
                }
            });
        }
        // Resumptions that registering causes run once this function is done with the awaiter.
        DispatchRegion region;
        using R = decltype(m_inner.await_suspend(std::declval<Resumer>(), m_ctx));
        if constexpr (std::is_same_v<R, bool>) {
            if (!m_inner.await_suspend(Resumer(s), m_ctx)) {
                m_pending = false;
                m_ctx.job->clearSuspendHook();
                s->kill();
                return false;
            }
        } else {
            m_inner.await_suspend(Resumer(s), m_ctx);
        }
        return true;
    }

    decltype(auto) await_resume()
    {
        const bool suspended = std::exchange(m_pending, false);
        if (suspended) {
            m_ctx.job->clearSuspendHook();
        }
        if constexpr (!Raw) {
            if (m_ctx.job->isCancelled()) {
                if constexpr (requires { m_inner.await_cancelled(); }) {
                    if (suspended) {
                        m_inner.await_cancelled();
                    }
                }
                throwCancelled(m_ctx.job);
            }
        }
        return m_inner.await_resume();
    }

private:
    [[nodiscard]] bool abandoned() const { return m_ctx.root && m_ctx.root->isAbandoned(); }

    A m_inner;
    Context m_ctx;
    std::weak_ptr<Suspension> m_suspension;
    bool m_pending = false;
};

struct CurrentContextTag {};

template <class F>
struct AtExitTag {
    F fn;
};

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
        return CheckedAwaiter<std::remove_cvref_t<A>>(std::forward<A>(a), ctx);
    }

    template <RawAwaitable A>
    CheckedAwaiter<std::remove_cvref_t<A>, true> await_transform(A&& a)
    {
        return CheckedAwaiter<std::remove_cvref_t<A>, true>(std::forward<A>(a), ctx);
    }

    template <class F>
    auto await_transform(AtExitTag<F>&& tag) noexcept;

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
    JobState::CallbackId callback = 0;

    bool await_ready() const { return !target || target->isFinished(); }
    void await_suspend(Resumer resume, const Context&)
    {
        callback = target->onFinished([resume]() { resume(); });
    }
    void await_cancelled() { target->removeFinishCallback(callback); }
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
    return TaskAwaiter<U>(w.task.release(), Context{w.job, ctx.root});
}

} // namespace detail

// The context of the running task: `Context ctx = co_await currentContext();`
inline detail::CurrentContextTag currentContext()
{
    return {};
}

// Clean-up that runs when a coroutine ends, however it ends (value, failure, cancellation),
// except when its owner is gone: a frame of abandoned work is destroyed without running any of
// its code, this included. Use it instead of a plain RAII guard for clean-up that touches the
// owner (`this`): `auto done = co_await atExit([this] { m_busy = false; });`
template <class F>
class ExitAction {
public:
    ExitAction(std::shared_ptr<JobState> root, F fn) : m_root(std::move(root)), m_fn(std::move(fn)) {}
    ExitAction(ExitAction&& o) noexcept : m_root(std::move(o.m_root)), m_fn(std::move(o.m_fn)), m_armed(o.m_armed)
    {
        o.m_armed = false;
    }
    ExitAction(const ExitAction&) = delete;
    ExitAction& operator=(const ExitAction&) = delete;
    ExitAction& operator=(ExitAction&&) = delete;
    ~ExitAction()
    {
        if (m_armed && !(m_root && m_root->isAbandoned())) {
            m_fn();
        }
    }
    // Forgets the clean-up.
    void dismiss() { m_armed = false; }

private:
    std::shared_ptr<JobState> m_root;
    F m_fn;
    bool m_armed = true;
};

template <class F>
detail::AtExitTag<std::decay_t<F>> atExit(F&& fn)
{
    return {std::forward<F>(fn)};
}

namespace detail {
template <class F>
auto PromiseBase::await_transform(AtExitTag<F>&& tag) noexcept
{
    struct Awaiter {
        std::shared_ptr<JobState> root;
        F fn;
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        ExitAction<F> await_resume() { return ExitAction<F>(std::move(root), std::move(fn)); }
    };
    return Awaiter{ctx.root, std::move(tag.fn)};
}
} // namespace detail

// Starts `task` as the body of `job` right now (inline, until its first suspension). When the
// body ends, `onResult` sees its promise (value or error), then `job` learns of the end and the
// frame is destroyed. `keepAlive` lives until then (the closure of a lambda coroutine, say).
// When `job` is already cancelled the body never runs. The body belongs to the calling thread:
// every resumption of it happens there.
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
    promise.ctx = Context{job, job};
    job->attachFrame(handle);
    promise.onDone = [job, onResult = std::move(onResult),
                      keepAlive = std::move(keepAlive)](std::coroutine_handle<> h) {
        auto typed = std::coroutine_handle<detail::Promise<T>>::from_address(h.address());
        auto& p = typed.promise();
        std::exception_ptr error = p.error;
        job->detachFrame();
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
