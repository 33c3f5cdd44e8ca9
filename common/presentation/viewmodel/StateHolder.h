#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <functional>
#include <optional>

namespace tanvex::common::presentation {

// Anything that exposes a stream of the screen's toolbar (none: no toolbar).
class ToolbarHolder {
public:
    virtual ~ToolbarHolder() = default;
    // By default a new stream holding nothing, on every read.
    [[nodiscard]] virtual coroutines::StateFlow<std::optional<ToolbarState>> toolbarState() const
    {
        return coroutines::MutableStateFlow<std::optional<ToolbarState>>(std::nullopt).asStateFlow();
    }
};

// The stream of the toolbar of `state`'s values: mapped with toolbarOf, equal consecutive
// toolbars dropped, kept as a state stream in `scope` starting with the toolbar of the state now.
template <class S>
[[nodiscard]] coroutines::StateFlow<std::optional<ToolbarState>> toolbarStream(const coroutines::StateFlow<S>& state,
                                                                               const coroutines::CoroutineScope& scope)
{
    auto toolbars = coroutines::distinctUntilChanged(coroutines::map(state.asFlow(), [](S s) { return toolbarOf(s); }));
    return coroutines::stateIn(std::move(toolbars), scope, toolbarOf(state.value()));
}

// Holds a screen's state: an immutable record replaced as a whole; writing a value equal to the
// current one (operator==) is no change and tells nobody.
template <class S>
class StateHolder : public ToolbarHolder {
public:
    // The state as an observable value: state().value() now, collected it gives every change.
    [[nodiscard]] virtual coroutines::StateFlow<S> state() const = 0;
    // Replaces the state at once, on the caller's thread.
    virtual void setStateValue(S value) = 0;
};

template <class S>
class StateHolderImpl final : public StateHolder<S> {
public:
    // Calls `initialValue` once, here.
    explicit StateHolderImpl(const std::function<S()>& initialValue) : m_state(initialValue()) {}
    ~StateHolderImpl() override { m_ownScope.reset(); }

    // Where the toolbar stream runs: the owning view model's scope. Without one the holder makes
    // a scope of its own, which ends with it.
    void setScope(coroutines::CoroutineScope scope) { m_scope = std::move(scope); }

    [[nodiscard]] coroutines::StateFlow<S> state() const override { return m_state.asStateFlow(); }
    void setStateValue(S value) override
    {
        if (m_state.value() == value) {
            return;
        }
        m_state.setValue(std::move(value));
        if (m_onChange) {
            m_onChange();
        }
    }

    // Created on the first read, then the same stream.
    [[nodiscard]] coroutines::StateFlow<std::optional<ToolbarState>> toolbarState() const override
    {
        if (!m_toolbar) {
            if (!m_scope) {
                m_ownScope.emplace();
                m_scope = m_ownScope->scope();
            }
            m_toolbar.emplace(toolbarStream(m_state.asStateFlow(), m_scope));
        }
        return *m_toolbar;
    }

    // Told after every change of the state (the view model turns it into its stateChanged signal).
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    coroutines::MutableStateFlow<S> m_state;
    mutable coroutines::CoroutineScope m_scope;
    mutable std::optional<coroutines::OwnedScope> m_ownScope;
    mutable std::optional<coroutines::StateFlow<std::optional<ToolbarState>>> m_toolbar;
    std::function<void()> m_onChange;
};

// The current value of a holder's state.
template <class S>
[[nodiscard]] S currentState(const StateHolder<S>& holder)
{
    return holder.state().value();
}

// A cold stream of the state: the current value, then every change (no equal repeats).
template <class S>
[[nodiscard]] coroutines::Flow<S> stateFlow(const StateHolder<S>& holder)
{
    return holder.state().asFlow();
}

// Reads the current state, awaits `update` with it and stores the result. Updates whose
// function does not suspend apply in call order; when one suspends, another may run in between
// and the later store wins. A cancelled caller leaves the state as it was.
template <class S, class F>
coroutines::Task<void> updateState(StateHolder<S>& holder, F update)
{
    S current = holder.state().value();
    if constexpr (std::is_same_v<std::invoke_result_t<F&, S>, coroutines::Task<S>>) {
        S next = co_await update(std::move(current));
        holder.setStateValue(std::move(next));
    } else {
        holder.setStateValue(update(std::move(current)));
    }
}

} // namespace tanvex::common::presentation
