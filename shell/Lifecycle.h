#pragma once

#include <memory>

namespace tanvex::shell {

enum class LifecycleState { Initialized, Created, Started, Resumed, Destroyed };

// An observer of the process life cycle. Every callback has an empty default.
class LifecycleCallbacks {
public:
    virtual ~LifecycleCallbacks() = default;
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onResume() {}
    virtual void onPause() {}
    virtual void onStop() {}
    virtual void onDestroy() {}
};

// The life-cycle source the core subscribes to. Subscribing does not replay the current state.
class Lifecycle {
public:
    virtual ~Lifecycle() = default;
    [[nodiscard]] virtual LifecycleState state() const = 0;
    // Any thread. The same observer may be subscribed more than once.
    virtual void subscribe(std::shared_ptr<LifecycleCallbacks> callbacks) = 0;
    // Any thread. Removes the first entry that is this very object; an unknown object changes nothing.
    virtual void unsubscribe(const std::shared_ptr<LifecycleCallbacks>& callbacks) = 0;
};

} // namespace tanvex::shell
