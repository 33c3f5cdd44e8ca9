#pragma once

#include "common/core/coroutines/Task.h"

#include <QThreadPool>

#include <optional>
#include <type_traits>

namespace tanvex::common::coroutines {

// How many onBackground functions are running or have a result on its way back to their
// coroutine (the test drivers move virtual time only while none is).
[[nodiscard]] int backgroundWorkInFlight();

namespace detail {
// Counts one piece of background work from its start until its coroutine has taken the result
// (or its frame went).
class BackgroundWorkToken {
public:
    BackgroundWorkToken();
    ~BackgroundWorkToken();
    BackgroundWorkToken(const BackgroundWorkToken&) = delete;
    BackgroundWorkToken& operator=(const BackgroundWorkToken&) = delete;
};

template <class R>
struct BackgroundState {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
};

template <class R>
struct BackgroundAwaiter {
    using is_kit_awaitable = void;
    // A cancelled caller still waits for the work to end, so the work may safely refer to the
    // caller's data. The cancellation is raised when it resumes.
    static constexpr bool cancellable = false;
    std::function<R()> fn;
    std::shared_ptr<BackgroundState<R>> state = std::make_shared<BackgroundState<R>>();
    std::shared_ptr<BackgroundWorkToken> token{};

    bool await_ready() const noexcept { return false; }
    void await_suspend(Resumer resume, const Context&)
    {
        token = std::make_shared<BackgroundWorkToken>();
        QThreadPool::globalInstance()->start([state = state, fn = std::move(fn), resume]() mutable {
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
            resume(); // on the coroutine's thread
        });
    }
    R await_resume()
    {
        token.reset();
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        if constexpr (!std::is_void_v<R>) {
            return std::move(*state->value);
        }
    }
};
} // namespace detail

// Runs `fn` on the global thread pool and resumes on the coroutine's thread with its result (or
// its exception). `fn` must not touch Qt objects of the main thread, nor the object that launched
// the coroutine (it may be gone by the time `fn` runs to its end).
template <class F, class R = std::invoke_result_t<F&>>
detail::BackgroundAwaiter<R> onBackground(F&& fn)
{
    return detail::BackgroundAwaiter<R>{std::function<R()>(std::forward<F>(fn))};
}

} // namespace tanvex::common::coroutines
