#pragma once

#include "common/core/coroutines/Task.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace tanvex::common::coroutines {

// The result of `async`: await it for the value, or the failure it ended with.
template <class T>
class Deferred {
public:
    struct State {
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
    };
    Deferred() = default;
    Deferred(Job job, std::shared_ptr<State> state) : m_job(std::move(job)), m_state(std::move(state)) {}

    [[nodiscard]] const Job& job() const { return m_job; }
    void cancel() const { m_job.cancel(); }
    [[nodiscard]] bool isCompleted() const { return m_job.isCompleted(); }

    Task<T> await() const { return awaitImpl(m_job, m_state); }

    // Moves the value out of a completed deferred (call once), or rethrows its failure
    // (CancelledError when it was cancelled). Throws std::logic_error while it still runs.
    T takeCompleted() const
    {
        if (!isCompleted()) {
            throw std::logic_error("The deferred value is not completed yet");
        }
        if (m_state->error) {
            std::rethrow_exception(m_state->error);
        }
        if (!m_state->value) {
            throw CancelledError();
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*m_state->value);
        }
    }

private:
    static Task<T> awaitImpl(Job job, std::shared_ptr<State> state)
    {
        co_await job.join();
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        if (!state->value) {
            throw CancelledError();
        }
        if constexpr (!std::is_void_v<T>) {
            co_return std::move(*state->value);
        }
    }
    Job m_job;
    std::shared_ptr<State> m_state;
};

// Owner of launched work. Copies share one job: cancelling any copy cancels all its work.
// A supervisor scope keeps running when a child fails and hands the failure to its handler;
// a plain scope hands it to the handler and is cancelled with all its other children.
class CoroutineScope {
public:
    CoroutineScope() = default;
    explicit CoroutineScope(std::shared_ptr<JobState> job) : m_job(std::move(job)) {}

    // A new independent scope.
    [[nodiscard]] static CoroutineScope create(bool supervisor = true, ExceptionHandler handler = {})
    {
        return CoroutineScope(JobState::create(JobState::Kind::Scope, nullptr, supervisor, std::move(handler)));
    }
    // A scope whose job is a child of `parent` (cancelled with it).
    [[nodiscard]] static CoroutineScope childOf(const CoroutineScope& parent, bool supervisor = true)
    {
        return CoroutineScope(JobState::create(JobState::Kind::Scope, parent.m_job, supervisor));
    }

    // Starts `task` now, inline until its first suspension; returns its job.
    Job launch(Task<void> task) const
    {
        auto job = JobState::create(JobState::Kind::Body, m_job, false);
        startBody<void>(std::move(task), job);
        return Job(job);
    }

    // Launches a coroutine lambda; the closure is kept alive until its coroutine has ended, so
    // captures are safe to use after the first suspension.
    template <class F>
        requires std::invocable<F&> && std::same_as<std::invoke_result_t<F&>, Task<void>>
    Job launch(F&& fn) const
    {
        auto closure = std::make_shared<std::decay_t<F>>(std::forward<F>(fn));
        auto job = JobState::create(JobState::Kind::Body, m_job, false);
        startBody<void>((*closure)(), job, {}, closure);
        return Job(job);
    }

    template <class T>
    Deferred<T> async(Task<T> task) const
    {
        return asyncImpl<T>(std::move(task), nullptr);
    }

    // The closure of a coroutine lambda is kept alive as with launch(lambda).
    template <class F, class R = std::invoke_result_t<F&>>
    auto async(F&& fn) const -> Deferred<typename R::value_type>
    {
        auto closure = std::make_shared<std::decay_t<F>>(std::forward<F>(fn));
        return asyncImpl<typename R::value_type>((*closure)(), closure);
    }

    void cancel() const
    {
        if (m_job) {
            m_job->cancel();
        }
    }
    // Ends the scope for an owner that is gone (or going) and whose code must not run any more:
    // its work is marked abandoned, then cancelled. No frame of it is resumed again: a step that
    // waits is destroyed now (the destructors of its locals run, no catch block does), a step that
    // cannot be cancelled (a non-cancellable clean-up, background work) is destroyed when it ends.
    void abandon() const
    {
        if (m_job) {
            IsolatedDispatchRegion now;
            m_job->abandon();
            m_job->cancel();
        }
    }
    [[nodiscard]] bool isActive() const { return m_job && m_job->isActive(); }
    [[nodiscard]] const std::shared_ptr<JobState>& job() const { return m_job; }
    [[nodiscard]] Job asJob() const { return Job(m_job); }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(m_job); }

private:
    template <class T>
    Deferred<T> asyncImpl(Task<T> task, std::shared_ptr<void> keepAlive) const
    {
        auto job = JobState::create(JobState::Kind::Body, m_job, false);
        job->setHoldsFailure();
        auto state = std::make_shared<typename Deferred<T>::State>();
        startBody<T>(
            std::move(task), job,
            [state](detail::Promise<T>& p) {
                if (p.error) {
                    state->error = p.error;
                } else if constexpr (std::is_void_v<T>) {
                    state->value = true;
                } else {
                    state->value = std::move(p.value);
                }
            },
            std::move(keepAlive));
        return Deferred<T>(Job(job), state);
    }

    std::shared_ptr<JobState> m_job;
};

// The scope of an object that launches work: the work ends with the object.
//
// Declare it as the LAST member, so that it goes first. Its destructor cancels the scope: every
// suspended step ends at once with CancelledError, and its clean-up runs right then, while the
// other members still exist. Whatever is still running after that (a non-cancellable clean-up,
// background work) belongs to an owner that is gone: the kit never resumes it again and destroys
// its frame when its wait ends, so no frame ever resumes into a destroyed owner.
//
// A class whose subclasses launch work into a scope it holds (their members are gone by the time
// its destructor runs) ends that scope with CoroutineScope::abandon() instead (see BaseVM).
class OwnedScope {
public:
    // An independent scope (failures go to `handler`, else to the kit's non-fatal hook).
    explicit OwnedScope(bool supervisor = true, ExceptionHandler handler = {})
        : m_scope(CoroutineScope::create(supervisor, std::move(handler)))
    {
    }
    // A scope of its own inside `parent` (the application scope, say): cancelled with it, and its
    // failures go to the parent's handler.
    explicit OwnedScope(const CoroutineScope& parent, bool supervisor = true)
        : m_scope(CoroutineScope::childOf(parent, supervisor))
    {
    }
    ~OwnedScope()
    {
        {
            IsolatedDispatchRegion now; // the clean-up runs here, even inside another step
            m_scope.cancel();
        }
        if (m_scope.job()) {
            m_scope.job()->abandon();
        }
    }
    OwnedScope(const OwnedScope&) = delete;
    OwnedScope& operator=(const OwnedScope&) = delete;

    const CoroutineScope& operator*() const { return m_scope; }
    const CoroutineScope* operator->() const { return &m_scope; }
    [[nodiscard]] const CoroutineScope& scope() const { return m_scope; }
    operator const CoroutineScope&() const { return m_scope; } // NOLINT(google-explicit-constructor)

    // The scope's own operations, so that an owned scope reads like any other.
    template <class F>
    Job launch(F&& task) const
    {
        return m_scope.launch(std::forward<F>(task));
    }
    template <class F>
    auto async(F&& task) const
    {
        return m_scope.async(std::forward<F>(task));
    }
    void cancel() const { m_scope.cancel(); }
    [[nodiscard]] bool isActive() const { return m_scope.isActive(); }
    [[nodiscard]] const std::shared_ptr<JobState>& job() const { return m_scope.job(); }
    [[nodiscard]] Job asJob() const { return m_scope.asJob(); }

private:
    CoroutineScope m_scope;
};

namespace detail {
// Waits, without being cancellable, until `job` has finished.
struct UncancellableJoin {
    using is_raw_awaitable = void;
    std::shared_ptr<JobState> target;
    JobState::CallbackId callback = 0;
    bool await_ready() const { return target->isFinished(); }
    void await_suspend(Resumer resume, const Context&)
    {
        callback = target->onFinished([resume]() { resume(); });
    }
    void await_cancelled() { target->removeFinishCallback(callback); }
    void await_resume() const noexcept {}
};

// Ends the body of an inline job (a time limit, a structured or non-cancellable block) when the
// coroutine that runs it ends, however it ends (its frame may be destroyed while it waits).
class InlineBody {
public:
    explicit InlineBody(std::shared_ptr<JobState> job) : m_job(std::move(job)) {}
    InlineBody(const InlineBody&) = delete;
    InlineBody& operator=(const InlineBody&) = delete;
    ~InlineBody() { finish(nullptr); }
    [[nodiscard]] const std::shared_ptr<JobState>& job() const { return m_job; }
    void finish(std::exception_ptr error)
    {
        if (auto job = std::exchange(m_job, nullptr)) {
            job->bodyFinished(std::move(error));
        }
    }

private:
    std::shared_ptr<JobState> m_job;
};

Task<void> structuredScope(bool supervisor, std::function<Task<void>(CoroutineScope)> body);
} // namespace detail

// Runs `body` with a scope whose children it waits for before returning. A failing child
// cancels the body and the other children, and its failure is rethrown here.
inline Task<void> coroutineScope(std::function<Task<void>(CoroutineScope)> body)
{
    return detail::structuredScope(false, std::move(body));
}

// The same, but a failing child neither cancels the others nor is rethrown: it goes to the
// exception handler inherited from the calling scope.
inline Task<void> supervisorScope(std::function<Task<void>(CoroutineScope)> body)
{
    return detail::structuredScope(true, std::move(body));
}

// Runs `task` so that cancellation of the caller does not reach it (clean-up that must suspend).
// When it ends in a job that was cancelled meanwhile, the cancellation is raised here, so the
// caller's pending steps do not run.
template <class T>
Task<T> withNonCancellable(Task<T> task)
{
    Context ctx = co_await currentContext();
    auto job = JobState::create(JobState::Kind::NonCancellable, ctx.job, false);
    job->setScoped();
    detail::InlineBody body(job);
    if constexpr (std::is_void_v<T>) {
        detail::WithJob<void> inner{std::move(task), job};
        co_await std::move(inner);
        body.finish(nullptr);
        if (ctx.job->isCancelled()) {
            detail::throwCancelled(ctx.job);
        }
    } else {
        detail::WithJob<T> inner{std::move(task), job};
        T value = co_await std::move(inner);
        body.finish(nullptr);
        if (ctx.job->isCancelled()) {
            detail::throwCancelled(ctx.job);
        }
        co_return value;
    }
}

} // namespace tanvex::common::coroutines
