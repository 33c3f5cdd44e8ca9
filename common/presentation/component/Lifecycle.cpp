/*
 * Drives a life cycle through its states one step at a time and tells the subscribers of the
 * moves. Moves end in step(), which sets the state and then has notify() make the matching
 * callback. Late subscribers go through catchUp() instead, which replays the calls that lead up to
 * the present state. Destroyed is final: its step drops the subscribers along with the callbacks
 * held in m_owned.
 */
#include "common/presentation/component/Lifecycle.h"

#include <algorithm>

namespace tanvex::common::component {

namespace {

using State = Lifecycle::State;

// Relies on the enum order Destroyed < Initialized < Created < Started < Resumed. Started gives
// onCreate and onStart; Destroyed and Initialized give nothing.
void catchUp(LifecycleCallbacks* c, State state)
{
    if (state >= State::Created) {
        c->onCreate();
    }
    if (state >= State::Started) {
        c->onStart();
    }
    if (state >= State::Resumed) {
        c->onResume();
    }
}

} // namespace

void LifecycleRegistry::subscribe(LifecycleCallbacks* callbacks)
{
    if (std::find(m_subscribers.begin(), m_subscribers.end(), callbacks) != m_subscribers.end()) {
        return;
    }
    // Listed before catchUp() runs, so a callback that subscribes itself again while catching up
    // is found above and not caught up twice.
    m_subscribers.push_back(callbacks);
    catchUp(callbacks, m_state);
}

void LifecycleRegistry::unsubscribe(LifecycleCallbacks* callbacks)
{
    std::erase(m_subscribers, callbacks);
    std::erase_if(m_owned, [callbacks](const auto& owned) { return owned.get() == callbacks; });
}

void LifecycleRegistry::subscribe(std::shared_ptr<LifecycleCallbacks> callbacks)
{
    if (m_state == State::Destroyed) {
        return;
    }
    m_owned.push_back(callbacks);
    subscribe(callbacks.get());
}

template <class F>
void LifecycleRegistry::notify(F f, bool reverse)
{
    // A copy: callbacks may subscribe or unsubscribe while being told.
    auto subscribers = m_subscribers;
    if (reverse) {
        std::reverse(subscribers.begin(), subscribers.end());
    }
    for (LifecycleCallbacks* c : subscribers) {
        // An earlier callback may have unsubscribed this one, so the live list is asked again
        // before the call.
        if (std::find(m_subscribers.begin(), m_subscribers.end(), c) != m_subscribers.end()) {
            f(c);
        }
    }
}

void LifecycleRegistry::step(State next)
{
    const State from = m_state;
    // Set before anyone is told: callbacks read the new state, and one subscribed during the calls
    // is caught up to it.
    m_state = next;
    switch (next) {
    case State::Created:
        if (from == State::Initialized) {
            notify([](LifecycleCallbacks* c) { c->onCreate(); }, false);
        } else {
            notify([](LifecycleCallbacks* c) { c->onStop(); }, true);
        }
        break;
    case State::Started:
        if (from == State::Created) {
            notify([](LifecycleCallbacks* c) { c->onStart(); }, false);
        } else {
            notify([](LifecycleCallbacks* c) { c->onPause(); }, true);
        }
        break;
    case State::Resumed: notify([](LifecycleCallbacks* c) { c->onResume(); }, false); break;
    case State::Destroyed:
        notify([](LifecycleCallbacks* c) { c->onDestroy(); }, true);
        m_subscribers.clear();
        m_owned.clear();
        break;
    case State::Initialized: break;
    }
}

void LifecycleRegistry::moveTo(State target)
{
    if (m_state == State::Destroyed || target == State::Destroyed || target == State::Initialized) {
        if (target == State::Destroyed) {
            onDestroy();
        }
        return;
    }
    while (m_state != target) {
        if (m_state < target) {
            step(m_state == State::Initialized ? State::Created : static_cast<State>(static_cast<int>(m_state) + 1));
        } else {
            step(static_cast<State>(static_cast<int>(m_state) - 1));
        }
    }
}

void LifecycleRegistry::onDestroy()
{
    if (m_state == State::Destroyed) {
        return;
    }
    // Resumed gives onPause, onStop and then onDestroy; Initialized gives onDestroy alone.
    if (m_state > State::Created) {
        moveTo(State::Created);
    }
    step(State::Destroyed);
}

void doOnDestroy(Lifecycle& lifecycle, std::function<void()> fn)
{
    // The shared subscribe() ignores callbacks once Destroyed, so fn has to run here or it would
    // never run.
    if (lifecycle.state() == Lifecycle::State::Destroyed) {
        fn();
        return;
    }
    auto callbacks = std::make_shared<LambdaLifecycleCallbacks>();
    callbacks->destroy = std::move(fn);
    lifecycle.subscribe(std::move(callbacks));
}

} // namespace tanvex::common::component
