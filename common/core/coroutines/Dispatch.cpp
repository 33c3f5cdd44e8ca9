/*
 * Runs coroutine resumptions and callbacks in first-in, first-out order through a per-thread
 * queue. Whether t_queue is set decides between queueing behind the running work and opening a
 * region that drains at once. Work for another thread goes through that thread's Qt event loop
 * first and then enters the same queue.
 */
#include "common/core/coroutines/Dispatch.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <deque>
#include <utility>
#include <variant>

namespace tanvex::common::coroutines {

namespace {
using Item = std::variant<std::coroutine_handle<>, std::function<void()>>;
thread_local std::deque<Item>* t_queue = nullptr;

void run(Item& item)
{
    if (auto* h = std::get_if<std::coroutine_handle<>>(&item)) {
        h->resume();
    } else {
        std::get<std::function<void()>>(item)();
    }
}

void enqueue(Item item)
{
    if (t_queue) {
        t_queue->push_back(std::move(item));
        return;
    }
    // With no region open, the item runs before this function returns: the region's destructor
    // drains the queue on the way out.
    DispatchRegion region;
    t_queue->push_back(std::move(item));
}
} // namespace

DispatchRegion::DispatchRegion() : m_owner(t_queue == nullptr)
{
    if (m_owner) {
        t_queue = new std::deque<Item>();
    }
}

DispatchRegion::~DispatchRegion()
{
    if (!m_owner) {
        return;
    }
    auto* queue = t_queue;
    // t_queue stays set while draining, so work dispatched by a running item is appended here and
    // picked up by this loop instead of nesting.
    while (!queue->empty()) {
        Item item = std::move(queue->front());
        queue->pop_front();
        run(item);
    }
    t_queue = nullptr;
    delete queue;
}

IsolatedDispatchRegion::IsolatedDispatchRegion() : m_outer(std::exchange(t_queue, nullptr))
{
    t_queue = new std::deque<Item>();
}

IsolatedDispatchRegion::~IsolatedDispatchRegion()
{
    auto* queue = t_queue;
    while (!queue->empty()) {
        Item item = std::move(queue->front());
        queue->pop_front();
        run(item);
    }
    delete queue;
    // The outer queue comes back untouched; its items wait for their own region to drain them.
    t_queue = static_cast<std::deque<Item>*>(m_outer);
}

void dispatch(std::coroutine_handle<> h)
{
    enqueue(Item{h});
}

void dispatch(std::function<void()> fn)
{
    enqueue(Item{std::move(fn)});
}

void postToMain(std::function<void()> fn)
{
    postTo(nullptr, std::move(fn));
}

void postTo(QThread* thread, std::function<void()> fn)
{
    auto* app = QCoreApplication::instance();
    QObject* target = nullptr;
    // Without an application object, a null thread finds no target and fn is dropped.
    if (app && (!thread || thread == app->thread())) {
        target = app;
    } else if (thread) {
        target = QAbstractEventDispatcher::instance(thread);
    }
    if (!target) {
        qWarning("A coroutine resumption was dropped: its thread has no event loop");
        return;
    }
    QMetaObject::invokeMethod(target, [fn = std::move(fn)]() { dispatch(fn); }, Qt::QueuedConnection);
}

} // namespace tanvex::common::coroutines
