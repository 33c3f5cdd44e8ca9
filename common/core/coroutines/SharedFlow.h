/*
 * Broadcasts each emitted value to several collectors through one shared buffer in which every
 * value has an absolute index. Each collector owns a cursor into that buffer: an emission appends
 * and wakes the collectors, while a read moves a cursor, trims the buffer and wakes suspended
 * emitters. Copies of a flow share one state, so a read-only view delivers what the mutable one
 * emits. The state has no lock, so collecting and emitting belong on one thread.
 */
#pragma once

#include "common/core/coroutines/StateFlow.h"

#include <deque>
#include <map>

namespace tanvex::common::coroutines {

// A hot stream shared by all collectors. New collectors first get up to `replay` recent values.
// With collectors present, up to replay + extraBufferCapacity values may wait for the slowest
// one; beyond that `emit` suspends and `tryEmit` fails. With no collectors, values beyond the
// replay cache are dropped.
template <class T>
class SharedFlow {
protected:
    struct State {
        int replay = 0;
        int capacity = 0;
        std::deque<T> buffer;
        qint64 head = 0; // index of buffer.front()
        // Subscriber id to the index of the next value it reads. Indexes are absolute, so trimming
        // the front leaves the cursors valid.
        std::map<quint64, qint64> cursors;
        quint64 nextSubscriber = 1;
        detail::ChangeWaiters collectorsWaiting;
        detail::ChangeWaiters emittersWaiting;
        MutableStateFlow<int> subscriptionCount{0};

        [[nodiscard]] qint64 tail() const { return head + static_cast<qint64>(buffer.size()); }
        [[nodiscard]] qint64 minCursor() const
        {
            qint64 m = tail();
            for (auto& [id, c] : cursors) {
                m = std::min(m, c);
            }
            return m;
        }
        // Drops what neither a collector nor the replay cache needs. With replay 1, tail 10 and
        // the slowest cursor at 7, values from 7 on stay; with no collectors minCursor() is 10, so
        // only value 9 stays.
        void trim()
        {
            const qint64 keepFrom = std::min(minCursor(), tail() - replay);
            while (head < keepFrom && !buffer.empty()) {
                buffer.pop_front();
                ++head;
            }
        }
        [[nodiscard]] bool overCapacity() const { return !cursors.empty() && tail() - minCursor() > capacity; }
    };

public:
    using value_type = T;

    template <class F>
    Task<void> collect(F&& fn) const
    {
        return collectImpl(m_state, detail::toCollector<T>(std::forward<F>(fn)));
    }
    [[nodiscard]] Flow<T> asFlow() const
    {
        return Flow<T>([state = m_state](Collector<T> c) { return collectImpl(state, std::move(c)); });
    }
    operator Flow<T>() const { return asFlow(); } // NOLINT(google-explicit-constructor)
    [[nodiscard]] StateFlow<int> subscriptionCount() const { return m_state->subscriptionCount.asStateFlow(); }
    [[nodiscard]] std::vector<T> replayCache() const
    {
        const auto& s = *m_state;
        // A slow collector can keep older values buffered: with head 3, tail 8 and replay 2, the
        // copy starts at index 6 and skips three entries.
        const qint64 from = std::max(s.head, s.tail() - s.replay);
        return std::vector<T>(s.buffer.begin() + (from - s.head), s.buffer.end());
    }

protected:
    explicit SharedFlow(std::shared_ptr<State> s) : m_state(std::move(s)) {}

    // Holds its own share of the state, so a collection can outlive the flow object. The loop has
    // no normal end; an exception or the destruction of the frame ends it.
    static Task<void> collectImpl(std::shared_ptr<State> state, Collector<T> collector)
    {
        const quint64 id = state->nextSubscriber++;
        state->cursors[id] = std::max(state->head, state->tail() - state->replay);
        state->subscriptionCount.setValue(static_cast<int>(state->cursors.size()));
        struct Unsubscribe {
            std::shared_ptr<State> s;
            quint64 id;
            ~Unsubscribe()
            {
                // The cursor goes first, so that trim() and the woken emitters no longer count
                // this collector, which may have been the slowest.
                s->cursors.erase(id);
                s->trim();
                s->subscriptionCount.setValue(static_cast<int>(s->cursors.size()));
                s->emittersWaiting.wakeAll();
            }
        } unsubscribe{state, id};
        while (true) {
            qint64& cursor = state->cursors[id];
            if (cursor < state->tail()) {
                // Copied first, because trim() may pop this entry once the cursor has moved. The
                // cursor moves before the collector runs, so a value being handled takes up no
                // capacity.
                T value = state->buffer[static_cast<std::size_t>(cursor - state->head)];
                ++cursor;
                state->trim();
                state->emittersWaiting.wakeAll();
                co_await collector(std::move(value));
                continue;
            }
            co_await state->collectorsWaiting.wait();
        }
    }

    std::shared_ptr<State> m_state;
};

template <class T>
class MutableSharedFlow : public SharedFlow<T> {
    using Base = SharedFlow<T>;

public:
    explicit MutableSharedFlow(int replay = 0, int extraBufferCapacity = 0)
        : Base(makeState(replay, extraBufferCapacity))
    {
    }

    // Emits without suspending; false when collectors are present and the buffer is full.
    bool tryEmit(T value) const
    {
        auto& s = *this->m_state;
        // With capacity 0 and a collector present this is at least 0 >= 0, so tryEmit() fails even
        // when that collector is idle.
        if (!s.cursors.empty() && s.tail() - s.minCursor() >= s.capacity) {
            return false;
        }
        push(std::move(value));
        return true;
    }

    // Emits, suspending while the slowest collector is more than the buffer behind.
    Task<void> emit(T value) const { return emitImpl(this->m_state, std::move(value)); }

    [[nodiscard]] SharedFlow<T> asSharedFlow() const { return *this; }

private:
    static std::shared_ptr<typename Base::State> makeState(int replay, int extra)
    {
        auto s = std::make_shared<typename Base::State>();
        s->replay = std::max(0, replay);
        // Capacity includes the replay values, so a new collector that starts `replay` behind is
        // still within it.
        s->capacity = s->replay + std::max(0, extra);
        return s;
    }
    void push(T value) const { pushTo(*this->m_state, std::move(value)); }
    static void pushTo(typename Base::State& s, T value)
    {
        if (s.cursors.empty() && s.replay == 0) {
            return; // nobody to deliver to and nothing to replay
        }
        s.buffer.push_back(std::move(value));
        s.trim();
        s.collectorsWaiting.wakeAll();
    }
    // Pushes before it waits: the buffer can exceed the capacity, and a cancelled wait does not
    // take the value back.
    static Task<void> emitImpl(std::shared_ptr<typename Base::State> state, T value)
    {
        const bool hadCollectors = !state->cursors.empty();
        pushTo(*state, std::move(value));
        // Fixed here so that later emissions do not prolong this wait. With capacity 1, tail 7 and
        // the slowest cursor at 5, it lasts until that cursor reaches 6.
        const qint64 mine = state->tail();
        while (hadCollectors && state->overCapacity() && state->minCursor() < mine - state->capacity) {
            co_await state->emittersWaiting.wait();
        }
    }
};

} // namespace tanvex::common::coroutines
