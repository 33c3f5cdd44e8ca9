#include "common/core/coroutines/Job.h"

#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/Task.h"

#include <QDebug>

#include <algorithm>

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

namespace detail {
void throwCancelled(const std::shared_ptr<JobState>& job)
{
    if (auto cause = job->cancelCause(); isCancellation(cause)) {
        std::rethrow_exception(cause);
    }
    throw CancelledError();
}
} // namespace detail

JobState::JobState(Kind kind, bool supervisor, ExceptionHandler handler)
    : m_kind(kind), m_supervisor(supervisor), m_handler(std::move(handler))
{
}

JobState::~JobState() = default;

std::shared_ptr<JobState> JobState::create(Kind kind, const std::shared_ptr<JobState>& parent, bool supervisor,
                                           ExceptionHandler handler)
{
    if (!handler && parent) {
        handler = parent->m_handler;
    }
    std::shared_ptr<JobState> job(new JobState(kind, supervisor, std::move(handler)));
    if (parent) {
        job->m_parent = parent;
        if (parent->m_cancelRequested || parent->m_finished) {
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
    if (m_finished || m_cancelRequested) {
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

void JobState::fail(std::exception_ptr error)
{
    if (!m_failure) {
        m_failure = error;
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
    } else if (error && !m_cancelRequested) {
        // The body ended with a cancellation of its own (a time limit inside it, say).
        m_cancelRequested = true;
        m_cancelCause = error;
    }
    tryFinish();
}

std::shared_ptr<bool> JobState::onFinished(std::function<void()> fn)
{
    auto armed = std::make_shared<bool>(true);
    if (m_finished) {
        dispatch([armed, fn = std::move(fn)]() {
            if (*armed) {
                *armed = false;
                fn();
            }
        });
        return armed;
    }
    m_finishCallbacks.emplace_back(armed, std::move(fn));
    return armed;
}

void JobState::tryFinish()
{
    if (m_finished || !m_children.empty()) {
        return;
    }
    const bool bodyOver = m_kind == Kind::Scope ? m_cancelRequested : m_bodyDone;
    if (!bodyOver) {
        return;
    }
    auto self = shared_from_this();
    m_finished = true;
    auto callbacks = std::exchange(m_finishCallbacks, {});
    for (auto& [armed, fn] : callbacks) {
        dispatch([armed, fn = std::move(fn)]() {
            if (*armed) {
                *armed = false;
                fn();
            }
        });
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
            if (childHandler) {
                childHandler(failure);
            } else {
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& e) {
                    qWarning("Unhandled failure in a coroutine: %s", e.what());
                } catch (...) {
                    qWarning("Unhandled failure in a coroutine");
                }
            }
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
