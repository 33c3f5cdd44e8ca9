#include "common/core/coroutines/Job.h"

#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/Task.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace tanvex::common::coroutines {

TimeoutCancelledError::TimeoutCancelledError(qint64 ms)
    : m_ms(ms), m_what("Timed out waiting for " + std::to_string(ms) + " ms")
{
}

bool isCancellation(const std::exception_ptr& e)
{
    if (!e) {
        return false;
    }
    try {
        std::rethrow_exception(e);
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

std::atomic<int> g_backgroundInFlight = 0;
std::mutex g_hookMutex;
ExceptionHandler g_nonFatalHook;

void logFailure(const std::exception_ptr& failure) noexcept
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        qWarning("Unhandled failure in a coroutine: %s", e.what());
    } catch (...) {
        qWarning("Unhandled failure in a coroutine");
    }
}

} // namespace

void setNonFatalHook(ExceptionHandler hook)
{
    std::lock_guard lock(g_hookMutex);
    g_nonFatalHook = std::move(hook);
}

void reportUnhandledFailure(std::exception_ptr failure) noexcept
{
    if (!failure || isCancellation(failure)) {
        return;
    }
    ExceptionHandler hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_nonFatalHook;
    }
    if (!hook) {
        logFailure(failure);
        return;
    }
    try {
        hook(failure);
    } catch (...) {
        logFailure(failure);
        qWarning("The non-fatal hook failed");
    }
}

void deliverFailure(const ExceptionHandler& handler, std::exception_ptr failure) noexcept
{
    if (!handler) {
        reportUnhandledFailure(std::move(failure));
        return;
    }
    try {
        handler(failure);
    } catch (...) {
        // The handler's own failure; the scope it serves goes on.
        reportUnhandledFailure(std::current_exception());
    }
}

int backgroundWorkInFlight()
{
    return g_backgroundInFlight.load(std::memory_order_acquire);
}

namespace detail {

BackgroundWorkToken::BackgroundWorkToken()
{
    g_backgroundInFlight.fetch_add(1, std::memory_order_acq_rel);
}

BackgroundWorkToken::~BackgroundWorkToken()
{
    g_backgroundInFlight.fetch_sub(1, std::memory_order_acq_rel);
}

void throwCancelled(const std::shared_ptr<JobState>& job)
{
    if (auto cause = job->cancelCause(); isCancellation(cause)) {
        std::rethrow_exception(cause);
    }
    throw CancelledError();
}

Suspension::Suspension(std::coroutine_handle<> h, std::shared_ptr<JobState> root)
    : m_h(h), m_root(std::move(root)), m_thread(m_root ? m_root->thread() : QThread::currentThread())
{
}

Suspension::~Suspension()
{
    if (m_claimed.load(std::memory_order_acquire) || !m_root) {
        return;
    }
    // Nothing can end this wait any more (whatever would have ended it is gone). A frame whose
    // owner is gone is destroyed; another one is left waiting, as it would have been.
    postTo(m_thread, [root = m_root]() {
        if (root->isAbandoned()) {
            root->destroyFrame();
        }
    });
}

void Suspension::resume()
{
    if (QThread::currentThread() != m_thread) {
        postTo(m_thread, [self = shared_from_this()]() { self->resumeHere(); });
        return;
    }
    resumeHere();
}

void Suspension::resumeHere()
{
    dispatch([self = shared_from_this()]() {
        if (self->m_dead) {
            return;
        }
        if (self->m_root && self->m_root->isAbandoned()) {
            self->m_root->destroyFrame();
            return;
        }
        self->m_h.resume();
    });
}

} // namespace detail

namespace {
// A scope's job runs no coroutine of its own: it belongs to the main thread wherever it was made
// (the application scope may be first asked for on another thread). Work belongs to the thread
// that starts it.
QThread* homeThread(JobState::Kind kind)
{
    if (kind == JobState::Kind::Scope) {
        if (auto* app = QCoreApplication::instance()) {
            return app->thread();
        }
    }
    return QThread::currentThread();
}
} // namespace

JobState::JobState(Kind kind, bool supervisor, ExceptionHandler handler)
    : m_kind(kind), m_supervisor(supervisor), m_handler(std::move(handler)), m_thread(homeThread(kind))
{
}

JobState::~JobState()
{
    // A scope that nobody holds any more ends what still runs in it: nothing could cancel or join
    // that work again, and a frame that waits would be kept only by its own wait. Its owner is
    // gone, so none of its code runs: frames that wait are destroyed now, the others when their
    // wait ends.
    if (m_kind != Kind::Scope || m_children.empty()) {
        return;
    }
    IsolatedDispatchRegion now;
    for (const auto& child : m_children) {
        child->abandon();
    }
    for (const auto& child : std::exchange(m_children, {})) {
        child->cancel();
    }
}

std::shared_ptr<JobState> JobState::create(Kind kind, const std::shared_ptr<JobState>& parent, bool supervisor,
                                           ExceptionHandler handler)
{
    if (!handler && parent) {
        handler = parent->m_handler;
    }
    std::shared_ptr<JobState> job(new JobState(kind, supervisor, std::move(handler)));
    if (parent) {
        job->m_parent = parent;
        if (parent->isAbandoned()) {
            job->m_abandoned = true;
        }
        const bool parentEnded = parent->isCancelled() || parent->m_finished;
        if (parentEnded && (kind != Kind::NonCancellable || parent->m_finished)) {
            job->m_cancelRequested = true;
            job->m_cancelCause = isCancellation(parent->m_cancelCause) ? parent->m_cancelCause
                                                                       : std::make_exception_ptr(CancelledError());
        } else {
            parent->m_children.push_back(job);
        }
    }
    return job;
}

void JobState::cancel(std::exception_ptr cause)
{
    if (QThread::currentThread() != m_thread) {
        postTo(m_thread, [self = shared_from_this(), cause]() { self->cancel(cause); });
        return;
    }
    if (m_finished || isCancelled() || m_kind == Kind::NonCancellable) {
        return;
    }
    DispatchRegion region; // resumptions run after the bookkeeping below
    auto self = shared_from_this();
    m_cancelRequested = true;
    m_cancelCause = cause ? cause : std::make_exception_ptr(CancelledError());
    const auto childCause = isCancellation(m_cancelCause) ? m_cancelCause : std::make_exception_ptr(CancelledError());
    auto children = m_children;
    for (auto& child : children) {
        child->cancel(childCause);
    }
    if (auto hook = std::exchange(m_suspendHook, nullptr)) {
        hook();
    }
    tryFinish();
}

void JobState::abandon()
{
    if (m_abandoned.exchange(true)) {
        return;
    }
    auto children = m_children;
    for (auto& child : children) {
        child->abandon();
    }
}

void JobState::setSuspendHook(std::function<void()> hook)
{
    if (m_kind != Kind::NonCancellable) {
        m_suspendHook = std::move(hook);
    }
}

void JobState::destroyFrame()
{
    auto frame = std::exchange(m_frame, {});
    if (!frame) {
        return;
    }
    auto self = shared_from_this();
    DispatchRegion region;
    frame.destroy();
    bodyFinished(std::make_exception_ptr(CancelledError()));
}

void JobState::fail(std::exception_ptr error)
{
    if (!m_failure) {
        m_failure = error;
    } else if (error != m_failure) {
        // Only the first failure is raised; a later one is kept and reported, never dropped.
        m_suppressed.push_back(error);
        deliverFailure(m_handler, error);
    }
    cancel(error);
}

void JobState::bodyFinished(std::exception_ptr error)
{
    if (m_bodyDone) {
        return;
    }
    auto self = shared_from_this();
    m_bodyDone = true;
    m_suspendHook = nullptr;
    if (error && !isCancellation(error)) {
        fail(error);
    } else if (error && !isCancelled()) {
        // The body ended with a cancellation of its own (a time limit inside it, say).
        m_cancelRequested = true;
        m_cancelCause = error;
    }
    tryFinish();
}

JobState::CallbackId JobState::onFinished(std::function<void()> fn)
{
    const CallbackId id = m_nextCallback++;
    if (m_finished) {
        dispatch(std::move(fn));
        return id;
    }
    m_finishCallbacks.emplace_back(id, std::move(fn));
    return id;
}

void JobState::removeFinishCallback(CallbackId id)
{
    std::erase_if(m_finishCallbacks, [id](const auto& entry) { return entry.first == id; });
}

void JobState::tryFinish()
{
    if (m_finished || !m_children.empty()) {
        return;
    }
    const bool bodyOver = m_kind == Kind::Scope ? isCancelled() : m_bodyDone;
    if (!bodyOver) {
        return;
    }
    auto self = shared_from_this();
    m_finished = true;
    DispatchRegion region;
    auto callbacks = std::exchange(m_finishCallbacks, {});
    for (auto& [id, fn] : callbacks) {
        dispatch(std::move(fn));
    }
    if (auto parent = m_parent.lock()) {
        parent->childFinished(this, m_failure, m_handler);
    }
}

void JobState::childFinished(JobState* child, std::exception_ptr failure, const ExceptionHandler& childHandler)
{
    auto self = shared_from_this();
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
    std::shared_ptr<JobState> keep;
    if (it != m_children.end()) {
        keep = *it;
        m_children.erase(it);
    }
    const bool rethrownElsewhere = keep && (keep->m_scoped || (keep->m_holdsFailure && m_supervisor));
    if (failure && !isCancellation(failure) && !rethrownElsewhere) {
        if (keep && keep->m_holdsFailure) {
            fail(failure); // a failed async cancels a plain parent
        } else if (m_supervisor || m_kind == Kind::Scope) {
            deliverFailure(childHandler, failure);
            if (!m_supervisor) {
                cancel(failure);
            }
        } else {
            fail(failure);
        }
    }
    tryFinish();
}

JoinAwaiter Job::join() const
{
    return JoinAwaiter{m_state};
}

} // namespace tanvex::common::coroutines
