#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/navigation/Navigation.h"

#include <QObject>

#include <stdexcept>

namespace tanvex::common::navigation {

// A created child: its configuration and the component (view model) made for it.
template <class C>
struct Child {
    ConfigPtr<C> configuration;
    std::shared_ptr<QObject> instance;

    bool operator==(const Child& other) const
    {
        return configuration == other.configuration && instance == other.instance;
    }
};

// Makes the component of a configuration in the given context.
template <class C>
using ChildFactory =
    std::function<std::shared_ptr<QObject>(const ConfigPtr<C>&, std::shared_ptr<component::ComponentContext>)>;

template <class C>
struct ChildStackState {
    std::vector<Child<C>> items; // bottom first, never empty

    [[nodiscard]] const Child<C>& active() const { return items.back(); }
    [[nodiscard]] std::vector<ConfigPtr<C>> configurations() const
    {
        std::vector<ConfigPtr<C>> out;
        out.reserve(items.size());
        for (const auto& item : items) {
            out.push_back(item.configuration);
        }
        return out;
    }
    bool operator==(const ChildStackState&) const = default;
};

namespace detail {

// One created child with its own life cycle inside the parent's context. The entry keeps the
// child's context (and with it the child's back handler inside the parent's) for as long as the
// child exists, also for a component that does not hold it itself.
template <class C>
struct Entry {
    ConfigPtr<C> configuration;
    std::shared_ptr<component::LifecycleRegistry> lifecycle;
    std::shared_ptr<QObject> instance;
    std::shared_ptr<component::ComponentContext> context;
};

template <class C>
Entry<C> makeEntry(const component::ComponentContext& parent, const QString& key, const ConfigPtr<C>& config,
                   const ChildFactory<C>& factory)
{
    auto lifecycle = std::make_shared<component::LifecycleRegistry>();
    auto context = component::childContext(parent, key, lifecycle);
    lifecycle->onCreate();
    try {
        return Entry<C>{config, lifecycle, factory(config, context), context};
    } catch (...) {
        // The child's context leaves the parent again (it is still held here, so it hears it).
        lifecycle->onDestroy();
        throw;
    }
}

} // namespace detail

// The stack of screens under `key` in the parent's context. The top child is resumed, the
// others are created (stopped); a removed child is destroyed. A configuration that stays (an
// equal one is in the new stack) keeps its component. The stack is never empty and never holds
// two equal configurations: a navigation that would make it so throws std::logic_error and
// changes nothing. A child whose component cannot be made fails the navigation with the
// factory's error and leaves the stack as it was.
template <class C>
class ChildStack {
public:
    using Configs = std::vector<ConfigPtr<C>>;

    ChildStack(std::shared_ptr<component::ComponentContext> parent, std::shared_ptr<StackNavigation<C>> navigation,
               QString key, Configs initial, ChildFactory<C> factory)
        : m_parent(std::move(parent)),
          m_navigation(std::move(navigation)),
          m_key(std::move(key)),
          m_factory(std::move(factory)),
          m_state(ChildStackState<C>{})
    {
        check(initial);
        for (const auto& config : initial) {
            m_entries.push_back(detail::makeEntry(*m_parent, nextKey(), config, m_factory));
        }
        settle();
        m_unsubscribe = m_navigation->subscribe([this](const auto& event) { apply(event); });
        component::doOnDestroy(*m_parent->lifecycle(), [this, alive = std::weak_ptr<int>(m_alive)] {
            if (alive.lock()) {
                destroyAll();
            }
        });
    }
    ~ChildStack()
    {
        m_unsubscribe();
        destroyAll();
    }
    ChildStack(const ChildStack&) = delete;
    ChildStack& operator=(const ChildStack&) = delete;

    [[nodiscard]] coroutines::StateFlow<ChildStackState<C>> value() const { return m_state.asStateFlow(); }
    [[nodiscard]] const ChildStackState<C>& current() const { return m_state.value(); }

private:
    void apply(const typename StackNavigation<C>::Event& event)
    {
        if (m_destroyed) {
            return;
        }
        const Configs old = current().configurations();
        Configs next = event.transformer(old);
        check(next);
        std::vector<detail::Entry<C>> kept;
        std::vector<bool> used(m_entries.size(), false);
        std::vector<std::shared_ptr<component::LifecycleRegistry>> made;
        try {
            for (const auto& config : next) {
                bool found = false;
                for (std::size_t i = 0; i < m_entries.size(); ++i) {
                    if (!used[i] && sameConfig(m_entries[i].configuration, config)) {
                        used[i] = true;
                        auto entry = m_entries[i];
                        entry.configuration = config;
                        kept.push_back(std::move(entry));
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    kept.push_back(detail::makeEntry(*m_parent, nextKey(), config, m_factory));
                    made.push_back(kept.back().lifecycle);
                }
            }
        } catch (...) {
            // A child that cannot be made leaves the stack as it was: the children made for this
            // change go again.
            for (auto it = made.rbegin(); it != made.rend(); ++it) {
                (*it)->onDestroy();
            }
            throw;
        }
        for (std::size_t i = m_entries.size(); i-- > 0;) {
            if (!used[i]) {
                m_entries[i].lifecycle->onDestroy();
            }
        }
        m_entries = std::move(kept);
        settle();
        if (event.onComplete) {
            event.onComplete(next, old);
        }
    }

    void settle()
    {
        for (std::size_t i = 0; i + 1 < m_entries.size(); ++i) {
            m_entries[i].lifecycle->moveTo(component::Lifecycle::State::Created);
        }
        if (!m_entries.empty()) {
            m_entries.back().lifecycle->moveTo(component::Lifecycle::State::Resumed);
        }
        ChildStackState<C> state;
        for (const auto& entry : m_entries) {
            state.items.push_back({entry.configuration, entry.instance});
        }
        m_state.setValue(std::move(state));
    }

    void destroyAll()
    {
        if (m_destroyed) {
            return;
        }
        m_destroyed = true;
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            it->lifecycle->onDestroy();
        }
    }

    static void check(const Configs& configs)
    {
        if (configs.empty()) {
            throw std::logic_error("a child stack must not be empty");
        }
        for (std::size_t i = 0; i < configs.size(); ++i) {
            if (!configs[i]) {
                throw std::logic_error("a child stack configuration must not be null");
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (sameConfig(configs[i], configs[j])) {
                    throw std::logic_error("a child stack must not hold two equal configurations");
                }
            }
        }
    }

    QString nextKey() { return m_key + QStringLiteral("#") + QString::number(m_counter++); }

    std::shared_ptr<component::ComponentContext> m_parent;
    std::shared_ptr<StackNavigation<C>> m_navigation;
    QString m_key;
    ChildFactory<C> m_factory;
    std::vector<detail::Entry<C>> m_entries;
    coroutines::MutableStateFlow<ChildStackState<C>> m_state;
    std::function<void()> m_unsubscribe;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    int m_counter = 0;
    bool m_destroyed = false;
};

} // namespace tanvex::common::navigation
