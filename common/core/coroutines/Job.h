#pragma once

#include <QString>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QThread;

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

// Where the kit sends failures that nobody else takes: a failure that reached a scope without a
// handler, a second failure of a structured scope whose first one was already raised, the
// failure of an exception handler itself. By default they are logged; the app installs its
// non-fatal reporter. Any thread.
void setNonFatalHook(ExceptionHandler hook);
// Hands `failure` to the hook (cancellations are ignored). Never throws.
void reportUnhandledFailure(std::exception_ptr failure) noexcept;
// Hands `failure` to `handler`, or to the hook when there is no handler or the handler itself
// throws (then the handler's own failure is reported). Never throws.
void deliverFailure(const ExceptionHandler& handler, std::exception_ptr failure) noexcept;

// The state of one piece of launched work (or of a scope). Jobs form a tree: cancelling a job
// cancels its children, and a job finishes only when its body and all its children have.
// A job belongs to the thread that created it; cancel() from another thread is posted there.
class JobState : public std::enable_shared_from_this<JobState> {
public:
    enum class Kind {
        Body, // runs one coroutine body (launch, async, withTimeout)
        Scope, // the root of a CoroutineScope: no body, never completes unless cancelled
        Structured, // coroutineScope/supervisorScope: a body that waits for its children
        NonCancellable, // withNonCancellable: a body that its parent's cancellation does not reach
    };

    static std::shared_ptr<JobState> create(Kind kind, const std::shared_ptr<JobState>& parent, bool supervisor,
                                            ExceptionHandler handler = {});
    ~JobState();

    [[nodiscard]] bool isActive() const { return !isCancelled() && !m_finished; }
    [[nodiscard]] bool isCancelled() const { return m_cancelRequested.load(std::memory_order_acquire); }
    [[nodiscard]] bool isFinished() const { return m_finished; }
    // The owner of this work is gone: none of it is resumed again (see abandon()).
    [[nodiscard]] bool isAbandoned() const { return m_abandoned.load(std::memory_order_acquire); }
    [[nodiscard]] bool isSupervisor() const { return m_supervisor; }
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const ExceptionHandler& handler() const { return m_handler; }
    [[nodiscard]] std::exception_ptr failure() const { return m_failure; }
    // Failures that came after the first one (which failure() gives and which is raised).
    [[nodiscard]] const std::vector<std::exception_ptr>& suppressed() const { return m_suppressed; }
    [[nodiscard]] std::exception_ptr cancelCause() const { return m_cancelCause; }
    [[nodiscard]] std::size_t activeChildren() const { return m_children.size(); }
    [[nodiscard]] QThread* thread() const { return m_thread; }

    // Requests cancellation: the suspended step (if any) is resumed at once with
    // CancelledError and every child is cancelled. `cause` defaults to CancelledError.
    // A non-cancellable job ignores it.
    void cancel(std::exception_ptr cause = nullptr);

    // Marks this job and everything below it as belonging to a destroyed owner: from now on no
    // frame of it is resumed; a frame whose wait ends (or is cancelled) is destroyed instead,
    // its body counted as cancelled. Does not cancel by itself.
    void abandon();

    // The one suspension the job's coroutine is in; fired by cancel(). Cleared on resumption.
    // A non-cancellable job keeps none.
    void setSuspendHook(std::function<void()> hook);
    void clearSuspendHook() { m_suspendHook = nullptr; }

    // Reports the end of the body: `error` is the exception that escaped it (or null).
    void bodyFinished(std::exception_ptr error);

    // Runs `fn` (through dispatch) once the job has finished (at once when it already has).
    using CallbackId = quint64;
    CallbackId onFinished(std::function<void()> fn);
    // Forgets a callback that has not run yet.
    void removeFinishCallback(CallbackId id);

    // An async job keeps its failure for whoever awaits the result: a supervisor parent does not
    // hand it to the exception handler.
    void setHoldsFailure() { m_holdsFailure = true; }
    // A scoped job's failure is rethrown to the task that awaits it (coroutineScope,
    // withTimeout), so it is not propagated to the parent.
    void setScoped() { m_scoped = true; }

    // The coroutine frame a launched body runs in (its outermost task), while it runs.
    void attachFrame(std::coroutine_handle<> frame) { m_frame = frame; }
    void detachFrame() { m_frame = {}; }
    // Destroys the frame of an abandoned body without resuming it (the destructors of its
    // locals run, none of its code does), then ends the body as cancelled.
    void destroyFrame();

private:
    JobState(Kind kind, bool supervisor, ExceptionHandler handler);
    void childFinished(JobState* child, std::exception_ptr failure, const ExceptionHandler& childHandler);
    void tryFinish();
    void fail(std::exception_ptr error);

    Kind m_kind;
    bool m_supervisor;
    ExceptionHandler m_handler;
    QThread* m_thread;
    std::weak_ptr<JobState> m_parent;
    std::vector<std::shared_ptr<JobState>> m_children;
    std::function<void()> m_suspendHook;
    std::vector<std::pair<CallbackId, std::function<void()>>> m_finishCallbacks;
    CallbackId m_nextCallback = 1;
    std::coroutine_handle<> m_frame;
    std::exception_ptr m_failure;
    std::vector<std::exception_ptr> m_suppressed;
    std::exception_ptr m_cancelCause;
    std::atomic<bool> m_cancelRequested = false;
    std::atomic<bool> m_abandoned = false;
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
