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

// A scope that is cancelled when the owner is destroyed.
class OwnedScope {
public:
    explicit OwnedScope(bool supervisor = true, ExceptionHandler handler = {})
        : m_scope(CoroutineScope::create(supervisor, std::move(handler)))
    {
    }
    ~OwnedScope() { m_scope.cancel(); }
    OwnedScope(const OwnedScope&) = delete;
    OwnedScope& operator=(const OwnedScope&) = delete;
    const CoroutineScope& operator*() const { return m_scope; }
    const CoroutineScope* operator->() const { return &m_scope; }
    [[nodiscard]] const CoroutineScope& scope() const { return m_scope; }

private:
    CoroutineScope m_scope;
};

namespace detail {
// Waits, without being cancellable, until `job` has finished.
struct UncancellableJoin {
    using is_raw_awaitable = void;
    std::shared_ptr<JobState> target;
    bool await_ready() const { return target->isFinished(); }
    void await_suspend(std::coroutine_handle<> h) const
    {
        target->onFinished([h]() { h.resume(); });
    }
    void await_resume() const noexcept {}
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
template <class T>
Task<T> withNonCancellable(Task<T> task)
{
    auto job = JobState::create(JobState::Kind::Body, nullptr, false);
    if constexpr (std::is_void_v<T>) {
        detail::WithJob<void> inner{std::move(task), job};
        co_await std::move(inner);
    } else {
        detail::WithJob<T> inner{std::move(task), job};
        co_return co_await std::move(inner);
    }
}

} // namespace tanvex::common::coroutines
