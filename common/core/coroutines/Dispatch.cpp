#include "common/core/coroutines/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>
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
    while (!queue->empty()) {
        Item item = std::move(queue->front());
        queue->pop_front();
        run(item);
    }
    t_queue = nullptr;
    delete queue;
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
    auto* app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    QMetaObject::invokeMethod(app, [fn = std::move(fn)]() { dispatch(fn); }, Qt::QueuedConnection);
}

} // namespace tanvex::common::coroutines
