#pragma once

#include "shell/Lifecycle.h"

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace tanvex::shell {

// The shell's life-cycle source: observers in subscription order, passes run on the main thread.
class LifecycleSource final : public Lifecycle {
public:
    using Callback = void (LifecycleCallbacks::*)();

    [[nodiscard]] LifecycleState state() const override { return m_state.load(); }
    void subscribe(std::shared_ptr<LifecycleCallbacks> callbacks) override;
    void unsubscribe(const std::shared_ptr<LifecycleCallbacks>& callbacks) override;

    // Sends each callback to every observer, one sweep per callback over a copy of the list
    // taken under the lock, then sets the state to `target`.
    void pass(std::initializer_list<Callback> callbacks, LifecycleState target);

private:
    std::mutex m_lock;
    std::vector<std::shared_ptr<LifecycleCallbacks>> m_observers;
    std::atomic<LifecycleState> m_state{LifecycleState::Created};
};

} // namespace tanvex::shell
