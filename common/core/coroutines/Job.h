#pragma once

#include <QString>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace tanvex::common::coroutines {

// Thrown at a suspension point of a cancelled job. Never swallow it: a catch that handles
// failures re-throws CancelledError.
class CancelledError : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "Job was cancelled"; }
};

// The cancellation that an operation's own time limit causes (withTimeoutOrThrow).
class TimeoutCancelledError : public CancelledError {
public:
    explicit TimeoutCancelledError(qint64 ms);
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }
    [[nodiscard]] qint64 limitMs() const { return m_ms; }

private:
    qint64 m_ms;
    std::string m_what;
};

[[nodiscard]] bool isCancellation(const std::exception_ptr& e);

using ExceptionHandler = std::function<void(std::exception_ptr)>;

// The state of one piece of launched work (or of a scope). Jobs form a tree: cancelling a job
// cancels its children, and a job finishes only when its body and all its children have.
class JobState : public std::enable_shared_from_this<JobState> {
public:
    enum class Kind {
        Body, // runs one coroutine body (launch, async, withTimeout, withNonCancellable)
        Scope, // the root of a CoroutineScope: no body, never completes unless cancelled
        Structured, // coroutineScope/supervisorScope: a body that waits for its children
    };

    static std::shared_ptr<JobState> create(Kind kind, const std::shared_ptr<JobState>& parent, bool supervisor,
                                            ExceptionHandler handler = {});
    ~JobState();

    [[nodiscard]] bool isActive() const { return !m_cancelRequested && !m_finished; }
    [[nodiscard]] bool isCancelled() const { return m_cancelRequested; }
    [[nodiscard]] bool isFinished() const { return m_finished; }
    [[nodiscard]] bool isSupervisor() const { return m_supervisor; }
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const ExceptionHandler& handler() const { return m_handler; }
    [[nodiscard]] std::exception_ptr failure() const { return m_failure; }
    [[nodiscard]] std::exception_ptr cancelCause() const { return m_cancelCause; }
    [[nodiscard]] std::size_t activeChildren() const { return m_children.size(); }

    // Requests cancellation: the suspended step (if any) is resumed at once with
    // CancelledError and every child is cancelled. `cause` defaults to CancelledError.
    void cancel(std::exception_ptr cause = nullptr);

    // The one suspension the job's coroutine is in; fired by cancel(). Cleared on resumption.
    void setSuspendHook(std::function<void()> hook) { m_suspendHook = std::move(hook); }
    void clearSuspendHook() { m_suspendHook = nullptr; }

    // Reports the end of the body: `error` is the exception that escaped it (or null).
    void bodyFinished(std::exception_ptr error);

    // Runs `fn` (through dispatch) once the job has finished (at once when it already has).
    // Setting the returned flag to false disarms the callback.
    std::shared_ptr<bool> onFinished(std::function<void()> fn);

    // An async job keeps its failure for whoever awaits the result: a supervisor parent does not
    // hand it to the exception handler.
    void setHoldsFailure() { m_holdsFailure = true; }
    // A scoped job's failure is rethrown to the task that awaits it (coroutineScope,
    // withTimeout), so it is not propagated to the parent.
    void setScoped() { m_scoped = true; }

private:
    JobState(Kind kind, bool supervisor, ExceptionHandler handler);
    void childFinished(JobState* child, std::exception_ptr failure, const ExceptionHandler& childHandler);
    void tryFinish();
    void fail(std::exception_ptr error);

    Kind m_kind;
    bool m_supervisor;
    ExceptionHandler m_handler;
    std::weak_ptr<JobState> m_parent;
    std::vector<std::shared_ptr<JobState>> m_children;
    std::function<void()> m_suspendHook;
    std::vector<std::pair<std::shared_ptr<bool>, std::function<void()>>> m_finishCallbacks;
    std::exception_ptr m_failure;
    std::exception_ptr m_cancelCause;
    bool m_cancelRequested = false;
    bool m_bodyDone = false;
    bool m_finished = false;
    bool m_holdsFailure = false;
    bool m_scoped = false;
};

// Awaits the end of a job (see Job::join).
struct JoinAwaiter;

// Handle of launched work.
class Job {
public:
    Job() = default;
    explicit Job(std::shared_ptr<JobState> s) : m_state(std::move(s)) {}

    void cancel() const
    {
        if (m_state) {
            m_state->cancel();
        }
    }
    [[nodiscard]] bool isActive() const { return m_state && m_state->isActive(); }
    [[nodiscard]] bool isCancelled() const { return m_state && m_state->isCancelled(); }
    [[nodiscard]] bool isCompleted() const { return m_state && m_state->isFinished(); }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(m_state); }
    [[nodiscard]] const std::shared_ptr<JobState>& state() const { return m_state; }

    // Suspends until the job has finished, clean-up of cancelled work included. Joining does
    // not rethrow the job's failure.
    [[nodiscard]] JoinAwaiter join() const;

private:
    std::shared_ptr<JobState> m_state;
};

} // namespace tanvex::common::coroutines
