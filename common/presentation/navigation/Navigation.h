#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tanvex::common::navigation {

// Configurations are immutable values shared by pointer. A configuration type C provides
// `bool operator==(const C&) const` (usually virtual, so subclasses compare as themselves) and
// `QString toString() const`.
template <class C>
using ConfigPtr = std::shared_ptr<const C>;

template <class C>
[[nodiscard]] bool sameConfig(const ConfigPtr<C>& a, const ConfigPtr<C>& b)
{
    if (a == b) {
        return true;
    }
    return a && b && *a == *b;
}

template <class C>
[[nodiscard]] bool sameConfigs(const std::vector<ConfigPtr<C>>& a, const std::vector<ConfigPtr<C>>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameConfig(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// "[A, B]"
template <class C>
[[nodiscard]] QString configsText(const std::vector<ConfigPtr<C>>& configs)
{
    QString out = QStringLiteral("[");
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (i > 0) {
            out += QStringLiteral(", ");
        }
        out += configs[i] ? configs[i]->toString() : QStringLiteral("null");
    }
    return out + QStringLiteral("]");
}

namespace detail {

// Delivers navigation events to observers one at a time: an event sent while another is being
// handled waits its turn, so a change made from a completion callback applies after the first.
template <class Event>
class EventQueue {
public:
    using Observer = std::function<void(const Event&)>;

    // The observer stays until the returned function is called.
    std::function<void()> subscribe(Observer observer)
    {
        const int id = m_nextId++;
        m_observers.push_back({id, std::move(observer)});
        return [this, id] { std::erase_if(m_observers, [id](const auto& o) { return o.first == id; }); };
    }

    void send(Event event)
    {
        m_pending.push_back(std::move(event));
        if (m_delivering) {
            return;
        }
        m_delivering = true;
        struct Reset {
            EventQueue* q;
            ~Reset()
            {
                q->m_delivering = false;
                q->m_pending.clear();
            }
        } reset{this};
        while (!m_pending.empty()) {
            Event next = std::move(m_pending.front());
            m_pending.pop_front();
            auto observers = m_observers;
            for (auto& [id, observer] : observers) {
                observer(next);
            }
        }
    }

private:
    std::vector<std::pair<int, Observer>> m_observers;
    std::deque<Event> m_pending;
    bool m_delivering = false;
    int m_nextId = 1;
};

} // namespace detail

// Drives a child stack: a transformer maps the configurations (bottom first) to the new ones;
// onComplete gets the new and the old configurations once the stack has switched.
template <class C>
class StackNavigation {
public:
    using Configs = std::vector<ConfigPtr<C>>;
    using Transformer = std::function<Configs(const Configs&)>;
    using OnComplete = std::function<void(const Configs& newStack, const Configs& oldStack)>;
    struct Event {
        Transformer transformer;
        OnComplete onComplete;
    };
    using Observer = std::function<void(const Event&)>;

    virtual ~StackNavigation() = default;
    virtual void navigate(Transformer transformer, OnComplete onComplete) = 0;
    // Returns the function that ends the subscription.
    virtual std::function<void()> subscribe(Observer observer) = 0;
};

template <class C>
class SimpleStackNavigation final : public StackNavigation<C> {
public:
    using typename StackNavigation<C>::Transformer;
    using typename StackNavigation<C>::OnComplete;
    using typename StackNavigation<C>::Observer;

    void navigate(Transformer transformer, OnComplete onComplete) override
    {
        m_queue.send({std::move(transformer), std::move(onComplete)});
    }
    std::function<void()> subscribe(Observer observer) override { return m_queue.subscribe(std::move(observer)); }

private:
    detail::EventQueue<typename StackNavigation<C>::Event> m_queue;
};

// Drives a child slot: at most one configuration.
template <class C>
class SlotNavigation {
public:
    using Config = ConfigPtr<C>; // null: empty slot
    using Transformer = std::function<Config(const Config&)>;
    using OnComplete = std::function<void(const Config& newConfig, const Config& oldConfig)>;
    struct Event {
        Transformer transformer;
        OnComplete onComplete;
    };
    using Observer = std::function<void(const Event&)>;

    virtual ~SlotNavigation() = default;
    virtual void navigate(Transformer transformer, OnComplete onComplete) = 0;
    virtual std::function<void()> subscribe(Observer observer) = 0;

    void activate(Config config, std::function<void()> onComplete = {})
    {
        navigate([config](const Config&) { return config; },
                 [onComplete = std::move(onComplete)](const Config&, const Config&) {
                     if (onComplete) {
                         onComplete();
                     }
                 });
    }
    void dismiss()
    {
        navigate([](const Config&) { return Config{}; }, {});
    }
};

template <class C>
class SimpleSlotNavigation final : public SlotNavigation<C> {
public:
    using typename SlotNavigation<C>::Transformer;
    using typename SlotNavigation<C>::OnComplete;
    using typename SlotNavigation<C>::Observer;

    void navigate(Transformer transformer, OnComplete onComplete) override
    {
        m_queue.send({std::move(transformer), std::move(onComplete)});
    }
    std::function<void()> subscribe(Observer observer) override { return m_queue.subscribe(std::move(observer)); }

private:
    detail::EventQueue<typename SlotNavigation<C>::Event> m_queue;
};

} // namespace tanvex::common::navigation
