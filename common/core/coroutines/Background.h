#pragma once

#include "common/core/coroutines/Task.h"

#include <QThreadPool>

#include <optional>
#include <type_traits>

namespace tanvex::common::coroutines {

namespace detail {
template <class R>
struct BackgroundState {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
};

template <class R>
struct BackgroundAwaiter {
    using is_kit_awaitable = void;
    std::function<R()> fn;
    std::shared_ptr<BackgroundState<R>> state = std::make_shared<BackgroundState<R>>();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h, const Context&)
    {
        // No suspend hook: a cancelled caller still waits for the work to end, so the work may
        // safely refer to the caller's data. The cancellation is raised when it resumes.
        QThreadPool::globalInstance()->start([state = state, fn = std::move(fn), h]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    fn();
                    state->value = true;
                } else {
                    state->value.emplace(fn());
                }
            } catch (...) {
                state->error = std::current_exception();
            }
            fn = nullptr; // release captures on the worker, before resuming
            postToMain([h]() { h.resume(); });
        });
    }
    R await_resume()
    {
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        if constexpr (!std::is_void_v<R>) {
            return std::move(*state->value);
        }
    }
};
} // namespace detail

// Runs `fn` on the global thread pool and resumes on the main thread with its result (or its
// exception). `fn` must not touch Qt objects of the main thread.
template <class F, class R = std::invoke_result_t<F&>>
detail::BackgroundAwaiter<R> onBackground(F&& fn)
{
    return detail::BackgroundAwaiter<R>{std::function<R()>(std::forward<F>(fn))};
}

} // namespace tanvex::common::coroutines
