#pragma once

#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/SharedFlow.h"

#include <deque>
#include <memory>

namespace tanvex::common::presentation {

// One-shot events of a screen (open a page, show a pop-up), delivered to whoever collects
// `events` (the screen).
template <class E>
class EventsProducer {
public:
    virtual ~EventsProducer() = default;
    // A hot stream without replay.
    [[nodiscard]] virtual coroutines::SharedFlow<E> events() const = 0;
    // True while at least one collector is subscribed to events().
    [[nodiscard]] virtual bool hasActiveCollectors() const = 0;
    // Queues the event; it is delivered, once, when a collector is there. Never suspends.
    virtual void emitEvent(E event) = 0;
    // Hands the event straight to the collectors subscribed now and returns when all took it;
    // returns at once (the event lost) when nobody collects.
    virtual coroutines::Task<void> produceAndWaitForConsumingEvent(E event) = 0;
};

// The events producer of the view models. Queued events wait in first-in, first-out order; a
// pump (started by the first emitEvent, in `scope`) waits for a collector, lets the screen
// settle (two yields), then emits each event and waits until every collector took it. When the
// scope ends (the view model is destroyed), the pump stops and queued events are never
// delivered.
template <class E>
class EventsProducerImpl final : public EventsProducer<E> {
    struct State {
        coroutines::MutableSharedFlow<E> events{0, 0};
        std::deque<E> queue;
        coroutines::MutableStateFlow<quint64> queued{0};
    };

public:
    EventsProducerImpl() : m_scope(coroutines::CoroutineScope::create(true)), m_ownScope(true) {}
    ~EventsProducerImpl() override
    {
        if (m_ownScope) {
            m_scope.cancel();
        }
    }
    EventsProducerImpl(const EventsProducerImpl&) = delete;
    EventsProducerImpl& operator=(const EventsProducerImpl&) = delete;

    // The scope the pump runs in (the owning view model's). Set before the first emitEvent.
    void setScope(coroutines::CoroutineScope scope)
    {
        if (m_ownScope) {
            m_scope.cancel();
        }
        m_scope = std::move(scope);
        m_ownScope = false;
    }
    [[nodiscard]] const coroutines::CoroutineScope& scope() const { return m_scope; }

    [[nodiscard]] coroutines::SharedFlow<E> events() const override { return m_state->events.asSharedFlow(); }
    [[nodiscard]] bool hasActiveCollectors() const override { return m_state->events.subscriptionCount().value() > 0; }

    void emitEvent(E event) override
    {
        m_state->queue.push_back(std::move(event));
        m_state->queued.setValue(m_state->queued.value() + 1);
        if (!m_pump || !m_pump.isActive()) {
            m_pump = m_scope.launch(pump(m_state));
        }
    }

    coroutines::Task<void> produceAndWaitForConsumingEvent(E event) override
    {
        return m_state->events.emit(std::move(event));
    }

    // Events waiting in the queue (for tests and diagnostics).
    [[nodiscard]] std::size_t queuedCount() const { return m_state->queue.size(); }

private:
    static coroutines::Task<void> pump(std::shared_ptr<State> state)
    {
        while (true) {
            co_await state->queued.waitUntil([state](quint64) { return !state->queue.empty(); });
            E event = std::move(state->queue.front());
            state->queue.pop_front();
            auto subscribers = state->events.subscriptionCount();
            if (subscribers.value() == 0) {
                co_await subscribers.waitUntil([](int n) { return n > 0; });
                co_await coroutines::yieldNow();
                co_await coroutines::yieldNow();
            }
            co_await state->events.emit(std::move(event));
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
    coroutines::CoroutineScope m_scope;
    bool m_ownScope = false;
    coroutines::Job m_pump;
};

} // namespace tanvex::common::presentation
