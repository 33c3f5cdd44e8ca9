#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tanvex::common::component {

// What a component is told as its life cycle moves on. Every handler does nothing by default.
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

// The life cycle of a component: Initialized -> Created -> Started -> Resumed and back down to
// Created, then Destroyed (final).
class Lifecycle {
public:
    enum class State { Destroyed, Initialized, Created, Started, Resumed };

    virtual ~Lifecycle() = default;
    [[nodiscard]] virtual State state() const = 0;
    // Subscribes `callbacks`: it is first brought up to the current state (onCreate, onStart,
    // onResume as far as the state goes), then told every later move. The caller keeps it alive
    // until it unsubscribes or the life cycle is destroyed.
    virtual void subscribe(LifecycleCallbacks* callbacks) = 0;
    virtual void unsubscribe(LifecycleCallbacks* callbacks) = 0;
    // The same for callbacks the life cycle keeps (until it is destroyed or goes itself).
    virtual void subscribe(std::shared_ptr<LifecycleCallbacks> callbacks) = 0;
};

// Callbacks from functions, for one-off subscriptions.
class LambdaLifecycleCallbacks final : public LifecycleCallbacks {
public:
    std::function<void()> create, start, resume, pause, stop, destroy;
    void onCreate() override { call(create); }
    void onStart() override { call(start); }
    void onResume() override { call(resume); }
    void onPause() override { call(pause); }
    void onStop() override { call(stop); }
    void onDestroy() override { call(destroy); }

private:
    static void call(const std::function<void()>& f)
    {
        if (f) {
            f();
        }
    }
};

// A life cycle driven by its owner: each call moves it one step (or several, to reach the asked
// state) and tells the subscribers in subscription order (downward moves in reverse order).
class LifecycleRegistry : public Lifecycle {
public:
    explicit LifecycleRegistry(State initial = State::Initialized) : m_state(initial) {}

    [[nodiscard]] State state() const override { return m_state; }
    void subscribe(LifecycleCallbacks* callbacks) override;
    void unsubscribe(LifecycleCallbacks* callbacks) override;
    void subscribe(std::shared_ptr<LifecycleCallbacks> callbacks) override;

    void onCreate() { moveTo(State::Created); }
    void onStart() { moveTo(State::Started); }
    void onResume() { moveTo(State::Resumed); }
    void onPause() { moveTo(State::Started); }
    void onStop() { moveTo(State::Created); }
    // From any state: the steps down, then Destroyed (a never created life cycle goes straight).
    void onDestroy();

    // Moves step by step to `target` (never out of Destroyed).
    void moveTo(State target);

private:
    void step(State next);
    template <class F>
    void notify(F f, bool reverse);

    State m_state;
    std::vector<LifecycleCallbacks*> m_subscribers;
    std::vector<std::shared_ptr<LifecycleCallbacks>> m_owned;
};

// Runs `fn` once the life cycle is destroyed (at once when it already is).
void doOnDestroy(Lifecycle& lifecycle, std::function<void()> fn);

} // namespace tanvex::common::component
