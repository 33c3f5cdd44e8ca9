/*
 * Runs a body under a child job of the caller's job and returns or throws only after that job,
 * children included, has finished.
 */
#include "common/core/coroutines/CoroutineScope.h"

namespace tanvex::common::coroutines::detail {

Task<void> structuredScope(bool supervisor, std::function<Task<void>(CoroutineScope)> body)
{
    Context ctx = co_await currentContext();
    if (ctx.job->isCancelled()) {
        throwCancelled(ctx.job);
    }
    auto job = JobState::create(JobState::Kind::Structured, ctx.job, supervisor);
    job->setScoped();
    InlineBody inlineBody(job);
    std::exception_ptr bodyError;
    try {
        WithJob<void> inner{body(CoroutineScope(job)), job};
        co_await std::move(inner);
    } catch (...) {
        bodyError = std::current_exception();
    }
    // Must come before the join, which waits for a job that still counts its body as running.
    inlineBody.finish(bodyError);
    UncancellableJoin join{job};
    co_await join;
    // The job's failure goes first: when a child fails, the body's own error may be just the
    // resulting cancellation.
    if (auto failure = job->failure()) {
        std::rethrow_exception(failure);
    }
    if (bodyError) {
        std::rethrow_exception(bodyError);
    }
    if (ctx.job->isCancelled()) {
        throwCancelled(ctx.job);
    }
}

} // namespace tanvex::common::coroutines::detail
