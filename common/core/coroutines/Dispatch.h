#pragma once

#include <coroutine>
#include <functional>

class QThread;

namespace tanvex::common::coroutines {

// Resumption on the current thread, the way an "immediate" main dispatcher does it: when nothing
// is running, the work runs at once; when a coroutine of the kit is already running on this
// thread, the work is queued and runs as soon as the running one suspends. This keeps
// resumptions in order and never nests one coroutine inside another's step.
void dispatch(std::coroutine_handle<> h);
void dispatch(std::function<void()> fn);

// Runs `fn` on the main thread's event loop later (safe to call from any thread).
void postToMain(std::function<void()> fn);
// Runs `fn` on the event loop of `thread` later, through dispatch (any thread; the main thread
// when `thread` is null). Dropped, with a warning, when that thread has no event loop.
void postTo(QThread* thread, std::function<void()> fn);

// Opens a dispatch region for its lifetime: work dispatched inside it is queued and drained
// when the outermost region closes.
class DispatchRegion {
public:
    DispatchRegion();
    ~DispatchRegion();
    DispatchRegion(const DispatchRegion&) = delete;
    DispatchRegion& operator=(const DispatchRegion&) = delete;

private:
    bool m_owner;
};

// Opens a region of its own for its lifetime, even inside another one: work dispatched inside it
// runs when it closes, while work queued in the outer region stays queued there. An owner that
// ends its work in its destructor uses it, so that the clean-up runs right then and not after
// the owner is gone (an owner may be destroyed from inside a coroutine's step).
class IsolatedDispatchRegion {
public:
    IsolatedDispatchRegion();
    ~IsolatedDispatchRegion();
    IsolatedDispatchRegion(const IsolatedDispatchRegion&) = delete;
    IsolatedDispatchRegion& operator=(const IsolatedDispatchRegion&) = delete;

private:
    void* m_outer;
};

} // namespace tanvex::common::coroutines
