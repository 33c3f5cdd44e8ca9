#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/presentation/navigation/ChildSlot.h"
#include "common/presentation/navigation/ChildStack.h"
#include "common/presentation/navigation/PopEvent.h"

namespace tanvex::common::navigation {

// What a pop-up configuration answers: a higher priority wins.
class PopUpPriority {
public:
    virtual ~PopUpPriority() = default;
    [[nodiscard]] virtual int priority() const = 0;
};

// Whether a tap on the dimmed area around the pop-up dismisses it.
class PopUpDismissable {
public:
    virtual ~PopUpDismissable() = default;
    [[nodiscard]] virtual bool outsideDismissable() const = 0;
};

// The one object through which view models change what the window shows: the screen stack,
// the pop-up slot and the modal-sheet slot. S, P and M are the screen, pop-up and modal-sheet
// configuration types; P implements PopUpPriority. The stack and the slots are reached through
// functions resolved on first use (the root view model makes the Navigator before them). All
// calls are made on the main thread.
template <class S, class P, class M>
class Navigator : public StackNavigation<S> {
public:
    using Configs = std::vector<ConfigPtr<S>>;
    using typename StackNavigation<S>::Transformer;
    using typename StackNavigation<S>::OnComplete;
    using typename StackNavigation<S>::Observer;

    Navigator(std::function<ChildStack<S>*()> stackValue, std::function<ChildSlot<M>*()> modalValue,
              std::function<ChildSlot<P>*()> popUpValue, std::shared_ptr<StackNavigation<S>> stackNavigation,
              std::shared_ptr<SlotNavigation<M>> modalNavigation, std::shared_ptr<SlotNavigation<P>> popUpNavigation,
              coroutines::CoroutineScope scope = app::applicationScope())
        : m_stackNavigation(std::move(stackNavigation)),
          m_modalNavigation(std::move(modalNavigation)),
          m_popUpNavigation(std::move(popUpNavigation)),
          m_stackValue(std::move(stackValue)),
          m_modalValue(std::move(modalValue)),
          m_popUpValue(std::move(popUpValue)),
          m_scope(std::move(scope))
    {
    }

    // The stack navigation's own operations, forwarded.
    void navigate(Transformer transformer, OnComplete onComplete) override
    {
        m_stackNavigation->navigate(std::move(transformer), std::move(onComplete));
    }
    std::function<void()> subscribe(Observer observer) override
    {
        return m_stackNavigation->subscribe(std::move(observer));
    }

    // --- screen stack ---

    [[nodiscard]] ChildStack<S>& stack() const { return resolve(m_stack, m_stackValue); }
    [[nodiscard]] int stackSize() const { return static_cast<int>(stack().current().items.size()); }
    [[nodiscard]] coroutines::SharedFlow<PopEvent<S>> popEvents() const { return m_popEvents.asSharedFlow(); }

    // Moves an equal entry to the top (keeping its component) or appends `config`.
    void push(ConfigPtr<S> config)
    {
        navigate(
            [config](const Configs& stack) {
                Configs out = stack;
                if (auto it =
                        std::find_if(out.begin(), out.end(), [&](const auto& c) { return sameConfig(c, config); });
                    it != out.end()) {
                    out.erase(it);
                }
                out.push_back(config);
                return out;
            },
            {});
    }

    void replaceStack(Configs configs)
    {
        navigate([configs = std::move(configs)](const Configs&) { return configs; }, {});
    }

    void replaceStackWith(ConfigPtr<S> config) { replaceStack({std::move(config)}); }

    // The stack becomes one entry: the first (from the bottom) equal to `config`, handed to
    // `doWith` first, or else `config`.
    template <class T>
    void bringToFrontOrPush(std::shared_ptr<const T> config,
                            std::function<void(const std::shared_ptr<const T>&)> doWith = {})
    {
        ConfigPtr<S> chosen = config;
        for (const auto& entry : stack().current().items) {
            if (sameConfig<S>(entry.configuration, config)) {
                auto typed = std::dynamic_pointer_cast<const T>(entry.configuration);
                if (doWith && typed) {
                    doWith(typed);
                }
                chosen = entry.configuration;
                break;
            }
        }
        replaceStackWith(chosen);
    }

    // Removes the top screen unless it is the only one, then emits what the stack was and is.
    void onBack()
    {
        Configs before = stack().current().configurations();
        navigate(
            [](const Configs& stack) {
                if (stack.size() <= 1) {
                    return stack;
                }
                return Configs(stack.begin(), stack.end() - 1);
            },
            [this, before = std::move(before)](const Configs&, const Configs&) {
                Configs after = stack().current().configurations();
                m_scope.launch(
                    [events = m_popEvents, event = PopEvent<S>{before, std::move(after)}]() -> coroutines::Task<void> {
                        co_await events.emit(event);
                    });
            });
    }

    // Removes every entry above the highest one whose component is a VM; onComplete(changed).
    // Nothing happens when no entry matches.
    template <class VM>
    void popTo(std::function<void(bool)> onComplete = {})
    {
        const auto& items = stack().current().items;
        std::optional<std::size_t> index;
        for (std::size_t i = items.size(); i-- > 0;) {
            if (std::dynamic_pointer_cast<VM>(items[i].instance)) {
                index = i;
                break;
            }
        }
        if (!index) {
            return;
        }
        const ConfigPtr<S> target = items[*index].configuration;
        navigate(
            [target](const Configs& stack) {
                auto it =
                    std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return sameConfig(c, target); });
                return it == stack.end() ? stack : Configs(stack.begin(), it + 1);
            },
            [onComplete = std::move(onComplete)](const Configs& next, const Configs& old) {
                if (onComplete) {
                    onComplete(next.size() < old.size());
                }
            });
    }

    // --- pop-up slot ---

    [[nodiscard]] ChildSlot<P>& popUp() const { return resolve(m_popUp, m_popUpValue); }

    // Shows `config` unless the shown pop-up has a higher priority (then the request is dropped
    // and onComplete never runs). An empty slot counts as priority 0.
    void showPopUp(ConfigPtr<P> config, std::function<void()> onComplete = {})
    {
        const auto& shown = popUp().current().child;
        const int current = shown ? shown->configuration->priority() : 0;
        if (config->priority() < current) {
            return;
        }
        m_popUpNavigation->activate(std::move(config), std::move(onComplete));
    }

    void dismissPopUp()
    {
        if (popUp().current().child) {
            m_popUpNavigation->dismiss();
        }
    }

    // Dismisses the pop-up only when it is a T (or a subclass of T).
    template <class T>
    void dismissPopUpWithType()
    {
        const auto& shown = popUp().current().child;
        if (shown && dynamic_cast<const T*>(shown->configuration.get())) {
            m_popUpNavigation->dismiss();
        }
    }

    [[nodiscard]] coroutines::Task<void> awaitPopUpDismissed() const { return awaitEmpty(popUp().value()); }

    // --- modal-sheet slot ---

    [[nodiscard]] ChildSlot<M>& modal() const { return resolve(m_modal, m_modalValue); }

    void showModal(ConfigPtr<M> config) { m_modalNavigation->activate(std::move(config)); }

    void dismissModal()
    {
        if (modal().current().child) {
            m_modalNavigation->dismiss();
        }
    }

    template <class T>
    void dismissModalWithType()
    {
        const auto& shown = modal().current().child;
        if (shown && dynamic_cast<const T*>(shown->configuration.get())) {
            m_modalNavigation->dismiss();
        }
    }

    [[nodiscard]] coroutines::Task<void> awaitModalDismissed() const { return awaitEmpty(modal().value()); }

private:
    template <class T>
    static T& resolve(T*& cached, const std::function<T*()>& get)
    {
        if (!cached) {
            cached = get();
            if (!cached) {
                throw std::logic_error("a navigation place was used before it was made");
            }
        }
        return *cached;
    }

    template <class C>
    static coroutines::Task<void> awaitEmpty(coroutines::StateFlow<ChildSlotState<C>> slot)
    {
        co_await slot.waitUntil([](const ChildSlotState<C>& s) { return !s.child.has_value(); });
    }

    std::shared_ptr<StackNavigation<S>> m_stackNavigation;
    std::shared_ptr<SlotNavigation<M>> m_modalNavigation;
    std::shared_ptr<SlotNavigation<P>> m_popUpNavigation;
    std::function<ChildStack<S>*()> m_stackValue;
    std::function<ChildSlot<M>*()> m_modalValue;
    std::function<ChildSlot<P>*()> m_popUpValue;
    mutable ChildStack<S>* m_stack = nullptr;
    mutable ChildSlot<M>* m_modal = nullptr;
    mutable ChildSlot<P>* m_popUp = nullptr;
    coroutines::MutableSharedFlow<PopEvent<S>> m_popEvents;
    coroutines::CoroutineScope m_scope;
};

// The app's navigator.
template <class S, class P, class M>
class TanvexNavigator : public Navigator<S, P, M> {
public:
    using Navigator<S, P, M>::Navigator;
};

} // namespace tanvex::common::navigation
