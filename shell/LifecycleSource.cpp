/*
 * Keeps the observer list behind a lock and walks it once for each callback of a pass.
 */
#include "shell/LifecycleSource.h"

#include <algorithm>

namespace tanvex::shell {

void LifecycleSource::subscribe(std::shared_ptr<LifecycleCallbacks> callbacks)
{
    if (!callbacks) {
        return;
    }
    const std::lock_guard guard(m_lock);
    m_observers.push_back(std::move(callbacks));
}

void LifecycleSource::unsubscribe(const std::shared_ptr<LifecycleCallbacks>& callbacks)
{
    const std::lock_guard guard(m_lock);
    const auto it = std::ranges::find(m_observers, callbacks);
    if (it != m_observers.end()) {
        m_observers.erase(it);
    }
}

void LifecycleSource::pass(std::initializer_list<Callback> callbacks, LifecycleState target)
{
    for (const Callback callback : callbacks) {
        std::vector<std::shared_ptr<LifecycleCallbacks>> sweep;
        {
            // Callbacks run without the lock, so an observer may subscribe or unsubscribe from
            // inside one; the change counts from the next sweep.
            const std::lock_guard guard(m_lock);
            sweep = m_observers;
        }
        for (const auto& observer : sweep) {
            ((*observer).*callback)();
        }
    }
    // Observers that read state() during the sweeps still see the previous state.
    m_state.store(target);
}

} // namespace tanvex::shell
