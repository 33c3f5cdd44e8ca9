/*
 * Gives a view model its state, its one-shot events or both by pairing BaseVM with a
 * StateHolderImpl and an EventsProducerImpl and forwarding to them. A state write goes to the
 * holder, which drops equal values and otherwise calls back so that stateChanged() is emitted;
 * events go to the producer and are read as a typed stream or, for QML, as QVariants. Both helpers
 * get viewModelScope() before anyone can use them, so their coroutines run in the view model's
 * scope. The eager classes build the helpers in the constructor, the lazy one on first access. The
 * holder's callback captures the raw view model pointer, so each destructor detaches it.
 */
#pragma once

#include "common/presentation/viewmodel/BaseVM.h"
#include "common/presentation/viewmodel/EventsProducer.h"
#include "common/presentation/viewmodel/StateHolder.h"

#include <memory>
#include <mutex>

namespace tanvex::common::presentation {

// The event type of a view model that emits no one-shot events.
struct NoEvent {
    friend bool operator==(const NoEvent&, const NoEvent&) = default;
};

// What EventsCollector (QML) collects: a view model's events as QVariants.
class EventSource {
public:
    virtual ~EventSource() = default;
    // Hides the event type from the caller: the returned task does the collecting and hands each
    // event over already converted.
    virtual coroutines::Task<void> collectEventsForQml(std::function<void(QVariant)> onEvent) = 0;
};

// A view model with one-shot events only. The producer's pump runs in viewModelScope.
template <class E>
class EventsVM : public BaseVM, public EventsProducer<E>, public EventSource {
public:
    // Without a producer argument the view model makes its own; one passed in is shared with the
    // caller and gets this view model's scope as well.
    explicit EventsVM(std::shared_ptr<component::ComponentContext> componentContext,
                      std::shared_ptr<EventsProducerImpl<E>> eventsProducer = nullptr)
        : BaseVM(std::move(componentContext)),
          m_eventsProducer(eventsProducer ? std::move(eventsProducer) : std::make_shared<EventsProducerImpl<E>>())
    {
        m_eventsProducer->setScope(viewModelScope());
    }

    [[nodiscard]] coroutines::SharedFlow<E> events() const override { return m_eventsProducer->events(); }
    [[nodiscard]] bool hasActiveCollectors() const override { return m_eventsProducer->hasActiveCollectors(); }
    void emitEvent(E event) override { m_eventsProducer->emitEvent(std::move(event)); }
    // Unlike emitEvent this does not go through the queue: with no collector it returns at once
    // and the event is lost, otherwise it finishes once the event has been taken.
    coroutines::Task<void> produceAndWaitForConsumingEvent(E event) override
    {
        return m_eventsProducer->produceAndWaitForConsumingEvent(std::move(event));
    }

    coroutines::Task<void> collectEventsForQml(std::function<void(QVariant)> onEvent) override
    {
        // Captures this for the virtual eventForQml, so the view model must stay alive while the
        // task runs; onEvent is copied because collecting goes on after this call has returned.
        return events().asFlow().collect([this, onEvent](E e) { onEvent(eventForQml(e)); });
    }

protected:
    // How an event reaches QML; screens give a gadget QML can read.
    [[nodiscard]] virtual QVariant eventForQml(const E& event) const { return QVariant::fromValue(event); }
    [[nodiscard]] const std::shared_ptr<EventsProducerImpl<E>>& eventsProducer() const { return m_eventsProducer; }

private:
    std::shared_ptr<EventsProducerImpl<E>> m_eventsProducer;
};

// A view model with a state. Every change of the state emits stateChanged().
template <class S>
class StateVM : public BaseVM, public StateHolder<S> {
public:
    // initialState is called only when no holder is passed; a given holder keeps the value it
    // already has.
    StateVM(std::shared_ptr<component::ComponentContext> componentContext, const std::function<S()>& initialState,
            std::shared_ptr<StateHolderImpl<S>> stateHolder = nullptr)
        : BaseVM(std::move(componentContext)),
          m_stateHolder(stateHolder ? std::move(stateHolder) : std::make_shared<StateHolderImpl<S>>(initialState))
    {
        // Must come before the first toolbarState() read, or the holder would start the stream in
        // a scope of its own. A holder whose toolbar was read earlier keeps that stream.
        m_stateHolder->setScope(viewModelScope());
        // The holder has a single callback slot, so this replaces whatever was set on it before.
        m_stateHolder->setOnChange([this]() { Q_EMIT stateChanged(); });
    }
    // Runs while the members and BaseVM are still whole. A later write to a holder that someone
    // else still shares then finds no callback, instead of emitting from a destroyed object.
    ~StateVM() override { m_stateHolder->setOnChange({}); }

    [[nodiscard]] coroutines::StateFlow<S> state() const override { return m_stateHolder->state(); }
    [[nodiscard]] coroutines::StateFlow<std::optional<ToolbarState>> toolbarState() const override
    {
        return m_stateHolder->toolbarState();
    }
    // The signal is emitted inside this call, after the new value is stored, so a slot that reads
    // stateValue() sees the new state.
    void setStateValue(S value) override { m_stateHolder->setStateValue(std::move(value)); }

    // For the screen's Q_PROPERTY: Q_PROPERTY(XxxState state READ stateValue NOTIFY stateChanged)
    [[nodiscard]] S stateValue() const { return m_stateHolder->state().value(); }

private:
    std::shared_ptr<StateHolderImpl<S>> m_stateHolder;
};

// A view model with a state and one-shot events.
template <class S, class E>
class StateAndEventsVM : public BaseVM, public StateHolder<S>, public EventsProducer<E>, public EventSource {
public:
    // Here initialState comes before the context, the reverse of StateVM, and is ignored when a
    // holder is passed.
    StateAndEventsVM(const std::function<S()>& initialState,
                     std::shared_ptr<component::ComponentContext> componentContext,
                     std::shared_ptr<EventsProducerImpl<E>> eventsProducer = nullptr,
                     std::shared_ptr<StateHolderImpl<S>> stateHolder = nullptr)
        : BaseVM(std::move(componentContext)),
          m_stateHolder(stateHolder ? std::move(stateHolder) : std::make_shared<StateHolderImpl<S>>(initialState)),
          m_eventsProducer(eventsProducer ? std::move(eventsProducer) : std::make_shared<EventsProducerImpl<E>>())
    {
        m_eventsProducer->setScope(viewModelScope());
        m_stateHolder->setScope(viewModelScope());
        m_stateHolder->setOnChange([this]() { Q_EMIT stateChanged(); });
    }
    ~StateAndEventsVM() override { m_stateHolder->setOnChange({}); }

    [[nodiscard]] coroutines::SharedFlow<E> events() const override { return m_eventsProducer->events(); }
    [[nodiscard]] bool hasActiveCollectors() const override { return m_eventsProducer->hasActiveCollectors(); }
    [[nodiscard]] coroutines::StateFlow<S> state() const override { return m_stateHolder->state(); }
    [[nodiscard]] coroutines::StateFlow<std::optional<ToolbarState>> toolbarState() const override
    {
        return m_stateHolder->toolbarState();
    }
    void emitEvent(E event) override { m_eventsProducer->emitEvent(std::move(event)); }
    coroutines::Task<void> produceAndWaitForConsumingEvent(E event) override
    {
        return m_eventsProducer->produceAndWaitForConsumingEvent(std::move(event));
    }
    void setStateValue(S value) override { m_stateHolder->setStateValue(std::move(value)); }

    [[nodiscard]] S stateValue() const { return m_stateHolder->state().value(); }

    coroutines::Task<void> collectEventsForQml(std::function<void(QVariant)> onEvent) override
    {
        return events().asFlow().collect([this, onEvent](E e) { onEvent(eventForQml(e)); });
    }

protected:
    // With this default an int event reaches QML as a plain number.
    [[nodiscard]] virtual QVariant eventForQml(const E& event) const { return QVariant::fromValue(event); }
    [[nodiscard]] const std::shared_ptr<EventsProducerImpl<E>>& eventsProducer() const { return m_eventsProducer; }

private:
    std::shared_ptr<StateHolderImpl<S>> m_stateHolder;
    std::shared_ptr<EventsProducerImpl<E>> m_eventsProducer;
};

// The same with the producer and the holder made on first use (each once, also when first
// used from two threads at once); the subclass gives initialState(). A view model whose state
// and events are never touched never calls it. Its toolbar stream is derived anew on every read.
template <class S, class E>
class StateAndEventsVMLazy : public BaseVM, public StateHolder<S>, public EventsProducer<E>, public EventSource {
public:
    // Cannot make the state here even if it wanted to: a virtual call from this constructor would
    // not reach the subclass's initialState().
    explicit StateAndEventsVMLazy(std::shared_ptr<component::ComponentContext> componentContext)
        : BaseVM(std::move(componentContext))
    {
    }
    ~StateAndEventsVMLazy() override
    {
        // Looks at the pointer instead of calling holder(), which would make a missing holder now
        // and call initialState() after the subclass part is already destroyed.
        if (m_stateHolder) {
            m_stateHolder->setOnChange({});
        }
    }

    [[nodiscard]] coroutines::SharedFlow<E> events() const override { return producer().events(); }
    // Even this query makes the producer if there is none yet.
    [[nodiscard]] bool hasActiveCollectors() const override { return producer().hasActiveCollectors(); }
    [[nodiscard]] coroutines::StateFlow<S> state() const override { return holder().state(); }
    [[nodiscard]] coroutines::StateFlow<std::optional<ToolbarState>> toolbarState() const override
    {
        // The first read also makes the holder. Each call starts another stream in
        // viewModelScope(), so a caller that reads the toolbar repeatedly does better to keep the
        // stream it got.
        return toolbarStream(holder().state(), viewModelScope());
    }
    void emitEvent(E event) override { producer().emitEvent(std::move(event)); }
    coroutines::Task<void> produceAndWaitForConsumingEvent(E event) override
    {
        return producer().produceAndWaitForConsumingEvent(std::move(event));
    }
    void setStateValue(S value) override { holder().setStateValue(std::move(value)); }

    [[nodiscard]] S stateValue() const { return holder().state().value(); }

    coroutines::Task<void> collectEventsForQml(std::function<void(QVariant)> onEvent) override
    {
        return events().asFlow().collect([this, onEvent](E e) { onEvent(eventForQml(e)); });
    }

protected:
    // Runs inside holder()'s call_once, on the thread that first touches the state. It must not
    // read or write the state itself, as that would re-enter the unfinished call_once. If it
    // throws, the next access tries again.
    [[nodiscard]] virtual S initialState() const = 0;
    [[nodiscard]] virtual QVariant eventForQml(const E& event) const { return QVariant::fromValue(event); }

private:
    EventsProducerImpl<E>& producer() const
    {
        // Threads that arrive during the first call wait for it to finish. As the scope is set
        // inside the block, nobody gets a producer without one.
        std::call_once(m_producerOnce, [this]() {
            m_eventsProducer = std::make_shared<EventsProducerImpl<E>>();
            m_eventsProducer->setScope(viewModelScope());
        });
        return *m_eventsProducer;
    }
    StateHolderImpl<S>& holder() const
    {
        std::call_once(m_holderOnce, [this]() {
            // The holder's constructor calls this lambda once and does not keep it, so
            // initialState() runs right here.
            m_stateHolder = std::make_shared<StateHolderImpl<S>>([this]() { return initialState(); });
            m_stateHolder->setScope(viewModelScope());
            // holder() is const because the reading methods are, while emitting a signal needs a
            // non-const object.
            m_stateHolder->setOnChange([this]() { Q_EMIT const_cast<StateAndEventsVMLazy*>(this)->stateChanged(); });
        });
        return *m_stateHolder;
    }

    // Two flags, so that using only the events does not make the state, nor the other way round.
    mutable std::once_flag m_producerOnce;
    mutable std::once_flag m_holderOnce;
    // Both pointers are null until first use and mutable because const reads fill them in.
    mutable std::shared_ptr<EventsProducerImpl<E>> m_eventsProducer;
    mutable std::shared_ptr<StateHolderImpl<S>> m_stateHolder;
};

} // namespace tanvex::common::presentation
