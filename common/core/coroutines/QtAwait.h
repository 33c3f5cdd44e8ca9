#pragma once

#include "common/core/coroutines/Task.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <mutex>
#include <optional>
#include <tuple>

namespace tanvex::common::coroutines {

// Thrown when the object a task was waiting on is destroyed before its signal came.
class SenderDestroyedError : public std::runtime_error {
public:
    SenderDestroyedError() : std::runtime_error("The awaited object was destroyed") {}
};

namespace detail {
// What one armed signal wait knows; shared by the connection (which may run on the sender's
// thread) and the awaiter (on the coroutine's thread), hence the lock.
template <class... Args>
struct SignalState {
    std::mutex mutex;
    std::optional<std::tuple<std::decay_t<Args>...>> args;
    bool fired = false;
    bool senderGone = false;
    Resumer waiter;
    QMetaObject::Connection signal;
    QMetaObject::Connection destroyed;

    // The first of the signal and the sender's destruction ends the wait.
    template <class F>
    void end(F record)
    {
        Resumer resume;
        {
            std::lock_guard lock(mutex);
            if (fired || senderGone) {
                return;
            }
            record();
            resume = std::exchange(waiter, {});
        }
        QObject::disconnect(signal);
        QObject::disconnect(destroyed);
        if (resume) {
            resume();
        }
    }
};

// Disconnects when the last copy of the awaiter goes (awaited or not).
template <class... Args>
struct SignalArm {
    std::shared_ptr<SignalState<Args...>> state;
    explicit SignalArm(std::shared_ptr<SignalState<Args...>> s) : state(std::move(s)) {}
    SignalArm(const SignalArm&) = delete;
    SignalArm& operator=(const SignalArm&) = delete;
    ~SignalArm()
    {
        QObject::disconnect(state->signal);
        QObject::disconnect(state->destroyed);
    }
};

template <class... Args>
struct SignalAwaiter {
    using is_kit_awaitable = void;
    std::shared_ptr<SignalState<Args...>> state;
    std::shared_ptr<SignalArm<Args...>> arm;

    bool await_ready() const
    {
        std::lock_guard lock(state->mutex);
        return state->fired || state->senderGone;
    }
    bool await_suspend(Resumer resume, const Context&)
    {
        std::lock_guard lock(state->mutex);
        if (state->fired || state->senderGone) {
            return false;
        }
        state->waiter = std::move(resume);
        return true;
    }
    void await_cancelled()
    {
        std::lock_guard lock(state->mutex);
        state->waiter = {};
    }
    auto await_resume()
    {
        std::lock_guard lock(state->mutex);
        if (!state->fired) {
            throw SenderDestroyedError();
        }
        if constexpr (sizeof...(Args) == 0) {
            return;
        } else if constexpr (sizeof...(Args) == 1) {
            return std::get<0>(std::move(*state->args));
        } else {
            return std::move(*state->args);
        }
    }
};

template <class T>
struct QCoroState {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    Resumer waiter;
    void finish()
    {
        done = true;
        if (auto resume = std::exchange(waiter, {})) {
            resume();
        }
    }
};

template <class T>
QCoro::Task<void> driveQCoro(QCoro::Task<T> task, std::shared_ptr<QCoroState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->value = true;
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finish();
}

template <class T>
struct QCoroAwaiter {
    using is_kit_awaitable = void;
    std::shared_ptr<QCoroState<T>> state;

    bool await_ready() const noexcept { return state->done; }
    void await_suspend(Resumer resume, const Context&) { state->waiter = std::move(resume); }
    void await_cancelled() { state->waiter = {}; }
    T await_resume()
    {
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*state->value);
        }
    }
};
} // namespace detail

// Waits for `signal` of `sender`; gives its argument (one), a tuple (several) or nothing. The
// wait is armed when it is made, so a signal emitted between making it and awaiting it counts:
//   auto finished = awaitSignal(job, &Job::finished); job->start(); co_await std::move(finished);
// The sender may live on another thread: the coroutine still resumes on its own. A cancellation
// ends the wait at once; a destroyed sender throws SenderDestroyedError.
template <class Sender, class Obj, class... Args>
    requires std::derived_from<Sender, Obj>
detail::SignalAwaiter<Args...> awaitSignal(Sender* sender, void (Obj::*signal)(Args...))
{
    auto state = std::make_shared<detail::SignalState<Args...>>();
    auto arm = std::make_shared<detail::SignalArm<Args...>>(state);
    if (!sender) {
        state->senderGone = true;
        return {state, arm};
    }
    auto* obj = static_cast<Obj*>(sender);
    // No context object: the slots run on the emitting thread, and hand over to the coroutine's.
    state->signal = QObject::connect(obj, signal, [weak = std::weak_ptr(state)](Args... args) {
        if (auto st = weak.lock()) {
            st->end([&]() {
                st->fired = true;
                st->args.emplace(args...);
            });
        }
    });
    state->destroyed = QObject::connect(obj, &QObject::destroyed, [weak = std::weak_ptr(state)]() {
        if (auto st = weak.lock()) {
            st->end([&]() { st->senderGone = true; });
        }
    });
    return {state, arm};
}

// Awaits a QCoro task (QCoro's awaitables for Qt types). A cancellation ends the wait at once;
// a late result of the QCoro task is then dropped.
template <class T>
detail::QCoroAwaiter<T> awaitQCoro(QCoro::Task<T> task)
{
    auto state = std::make_shared<detail::QCoroState<T>>();
    detail::driveQCoro<T>(std::move(task), state);
    return {state};
}

} // namespace tanvex::common::coroutines
