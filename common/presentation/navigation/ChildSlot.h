#pragma once

#include "common/presentation/navigation/ChildStack.h"

namespace tanvex::common::navigation {

template <class C>
struct ChildSlotState {
    std::optional<Child<C>> child; // none: the slot is empty

    bool operator==(const ChildSlotState&) const = default;
};

// A slot under `key` in the parent's context holding at most one resumed child. Activating a
// configuration equal to the shown one keeps the shown child and its component; any other
// change destroys the shown child once the new one is made. A child whose component cannot be
// made fails the change with the factory's error and the shown child stays.
template <class C>
class ChildSlot {
public:
    using Config = ConfigPtr<C>;

    ChildSlot(std::shared_ptr<component::ComponentContext> parent, std::shared_ptr<SlotNavigation<C>> navigation,
              QString key, ChildFactory<C> factory, Config initial = {})
        : m_parent(std::move(parent)),
          m_navigation(std::move(navigation)),
          m_key(std::move(key)),
          m_factory(std::move(factory)),
          m_state(ChildSlotState<C>{})
    {
        if (initial) {
            m_entry = detail::makeEntry(*m_parent, nextKey(), initial, m_factory);
        }
        settle();
        m_unsubscribe = m_navigation->subscribe([this](const auto& event) { apply(event); });
        component::doOnDestroy(*m_parent->lifecycle(), [this, alive = std::weak_ptr<int>(m_alive)] {
            if (alive.lock()) {
                destroyShown();
                m_destroyed = true;
            }
        });
    }
    ~ChildSlot()
    {
        m_unsubscribe();
        destroyShown();
    }
    ChildSlot(const ChildSlot&) = delete;
    ChildSlot& operator=(const ChildSlot&) = delete;

    [[nodiscard]] coroutines::StateFlow<ChildSlotState<C>> value() const { return m_state.asStateFlow(); }
    [[nodiscard]] const ChildSlotState<C>& current() const { return m_state.value(); }

private:
    void apply(const typename SlotNavigation<C>::Event& event)
    {
        if (m_destroyed) {
            return;
        }
        const Config old = m_entry ? m_entry->configuration : Config{};
        Config next = event.transformer(old);
        if (!sameConfig(old, next)) {
            // The new child first: when it cannot be made, the shown one stays.
            std::optional<detail::Entry<C>> made;
            if (next) {
                made = detail::makeEntry(*m_parent, nextKey(), next, m_factory);
            }
            destroyShown();
            m_entry = std::move(made);
        } else if (m_entry) {
            m_entry->configuration = next;
        }
        settle();
        if (event.onComplete) {
            event.onComplete(next, old);
        }
    }

    void settle()
    {
        ChildSlotState<C> state;
        if (m_entry) {
            m_entry->lifecycle->moveTo(component::Lifecycle::State::Resumed);
            state.child = Child<C>{m_entry->configuration, m_entry->instance};
        }
        m_state.setValue(std::move(state));
    }

    void destroyShown()
    {
        if (m_entry) {
            auto entry = std::move(*m_entry);
            m_entry.reset();
            entry.lifecycle->onDestroy();
        }
    }

    QString nextKey() { return m_key + QStringLiteral("#") + QString::number(m_counter++); }

    std::shared_ptr<component::ComponentContext> m_parent;
    std::shared_ptr<SlotNavigation<C>> m_navigation;
    QString m_key;
    ChildFactory<C> m_factory;
    std::optional<detail::Entry<C>> m_entry;
    coroutines::MutableStateFlow<ChildSlotState<C>> m_state;
    std::function<void()> m_unsubscribe;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    int m_counter = 0;
    bool m_destroyed = false;
};

} // namespace tanvex::common::navigation
