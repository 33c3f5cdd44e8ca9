/*
 * Supplies a small counter state and a view model that counts its clean-ups and can run a callback
 * in each.
 */
#pragma once

#include "common/presentation/viewmodel/ViewModels.h"

#include <optional>

namespace tanvex::common::presentation::tests {

struct CounterState {
    std::optional<ToolbarState> toolbar;
    int count = 0;
    // Compares both members, so a new count alone is a change of state.
    friend bool operator==(const CounterState&, const CounterState&) = default;
};

class CounterVM : public StateAndEventsVM<CounterState, int> {
public:
    explicit CounterVM(std::shared_ptr<component::ComponentContext> ctx, std::function<void()> onCleanUp = {})
        : StateAndEventsVM([] { return CounterState{}; }, std::move(ctx)), m_onCleanUp(std::move(onCleanUp))
    {
    }
    int cleanUps = 0;

protected:
    void cleanUp() override
    {
        // Counted before the callback, which therefore sees this clean-up included.
        ++cleanUps;
        if (m_onCleanUp) {
            m_onCleanUp();
        }
    }

private:
    std::function<void()> m_onCleanUp;
};

} // namespace tanvex::common::presentation::tests
