#pragma once

#include "common/core/coroutines/Task.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>
#include <tuple>

namespace tanvex::common::coroutines {

// Thrown when the object a task was waiting on is destroyed before its signal came.
class SenderDestroyedError : public std::runtime_error {
public:
    SenderDestroyedError() : std::runtime_error("The awaited object was destroyed") {}
};

namespace detail {
template <class... Args>
struct SignalState {
    std::optional<std::tuple<std::decay_t<Args>...>> args;
    QMetaObject::Connection signal;
    QMetaObject::Connection destroyed;
    bool resumed = false;
    bool senderGone = false;
    void disconnect()
    {
        QObject::disconnect(signal);
        QObject::disconnect(destroyed);
    }
};

template <class Obj, class... Args>
struct SignalAwaiter {
    using is_kit_awaitable = void;
    QPointer<Obj> sender;
    void (Obj::*signal)(Args...);
    std::shared_ptr<SignalState<Args...>> state = std::make_shared<SignalState<Args...>>();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h, const Context& ctx)
    {
        auto st = state;
        if (!sender) {
            st->senderGone = true;
            st->resumed = true;
            dispatch(h);
            return;
        }
        st->signal = QObject::connect(sender.data(), signal, sender.data(), [st, h](Args... args) {
            if (st->resumed) {
                return;
            }
            st->resumed = true;
            st->args.emplace(args...);
            st->disconnect();
            dispatch(h);
        });
        st->destroyed = QObject::connect(sender.data(), &QObject::destroyed, [st, h]() {
            if (st->resumed) {
                return;
            }
            st->resumed = true;
            st->senderGone = true;
            st->disconnect();
            dispatch(h);
        });
        ctx.job->setSuspendHook([st, h]() {
            if (!st->resumed) {
                st->resumed = true;
                st->disconnect();
                dispatch(h);
            }
        });
    }
    auto await_resume()
    {
        if (state->senderGone) {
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
    std::coroutine_handle<> waiter;
    std::shared_ptr<bool> resumed;
    void finish()
    {
        done = true;
        if (waiter && !*resumed) {
            *resumed = true;
            dispatch(std::exchange(waiter, {}));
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
    void await_suspend(std::coroutine_handle<> h, const Context& ctx)
    {
        state->waiter = h;
        state->resumed = std::make_shared<bool>(false);
        ctx.job->setSuspendHook([st = state, h]() {
            if (!*st->resumed) {
                *st->resumed = true;
                st->waiter = {};
                dispatch(h);
            }
        });
    }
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

// Waits for `signal` of `sender`; gives its argument (one), a tuple (several) or nothing.
// A cancellation disconnects and ends the wait at once; a destroyed sender throws.
template <class Sender, class Obj, class... Args>
    requires std::derived_from<Sender, Obj>
detail::SignalAwaiter<Obj, Args...> awaitSignal(Sender* sender, void (Obj::*signal)(Args...))
{
    return {QPointer<Obj>(static_cast<Obj*>(sender)), signal};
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
