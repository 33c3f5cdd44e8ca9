/*
 * Holds the current clock of the process and implements its two kinds, one over Qt timers and one
 * whose time moves only when told to. The current clock is made on first use and replaced under a
 * mutex; timers stay with the clock that started them. Both kinds take a timer out of their tables
 * before they run its function, so that function may start or cancel timers itself.
 */
#include "common/core/coroutines/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace tanvex::common::coroutines {

namespace {
std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;
} // namespace

std::shared_ptr<Clock> clockPtr()
{
    std::lock_guard lock(g_clockMutex);
    if (!g_clock) {
        g_clock = std::make_shared<RealClock>();
    }
    return g_clock;
}

Clock& clock()
{
    // The reference lasts only as long as the clock stays installed or someone else holds it; code
    // that may outlive a setClock() call keeps clockPtr() instead.
    return *clockPtr();
}

void setClock(std::shared_ptr<Clock> c)
{
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(c);
}

struct RealClock::Impl {
    QElapsedTimer elapsed;
    Clock::TimerId nextId = 1;
    std::unordered_map<Clock::TimerId, QTimer*> timers;
};

RealClock::RealClock() : d(std::make_unique<Impl>())
{
    d->elapsed.start();
}

namespace {
// A cancelled timer goes at once, with what its function holds (the wait it would end): left to
// the event loop, it would outlive an application that is ending. A timer of another thread
// goes on its own thread.
void discard(QTimer* timer)
{
    if (timer->thread() == QThread::currentThread()) {
        delete timer;
        return;
    }
    QMetaObject::invokeMethod(timer, &QTimer::stop);
    timer->deleteLater();
}
} // namespace

RealClock::~RealClock()
{
    // The map is emptied first, because deleting a timer destroys what its function holds, and a
    // destructor that calls cancelTimer() must not change the map during the loop.
    for (auto& [id, timer] : std::exchange(d->timers, {})) {
        discard(timer);
    }
}

qint64 RealClock::monotonicMs() const
{
    return d->elapsed.elapsed();
}

qint64 RealClock::wallMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

Clock::TimerId RealClock::startTimer(qint64 ms, std::function<void()> fn)
{
    const TimerId id = d->nextId++;
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // A timer fires in the thread it lives in, so one created on a worker is moved to the
    // application's thread.
    if (auto* app = QCoreApplication::instance(); app && timer->thread() != app->thread()) {
        timer->moveToThread(app->thread());
    }
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fn = std::move(fn)]() mutable {
        // Once the id is gone, cancelling it from inside the function does nothing. The timer is
        // still emitting its signal here, so it may only be deleted later.
        d->timers.erase(id);
        timer->deleteLater();
        // what the function holds goes once it has run, not with the timer
        std::exchange(fn, nullptr)();
    });
    d->timers.emplace(id, timer);
    // QTimer takes an int: -5 becomes 0, and anything above 2147483647 ms is cut to that.
    timer->start(static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    return id;
}

void RealClock::cancelTimer(TimerId id)
{
    auto it = d->timers.find(id);
    if (it == d->timers.end()) {
        return;
    }
    QTimer* timer = it->second;
    d->timers.erase(it);
    discard(timer);
}

VirtualClock::VirtualClock(qint64 wallStartMs) : m_wallStart(wallStartMs)
{
}

Clock::TimerId VirtualClock::startTimer(qint64 ms, std::function<void()> fn)
{
    const TimerId id = m_nextId++;
    // At time 100, a timer of -5 ms falls due at 100 and one of 30 ms at 130; equal due times are
    // told apart by id.
    const qint64 due = m_now + std::max<qint64>(ms, 0);
    m_timers.emplace(Key{due, id}, std::move(fn));
    m_dueById.emplace(id, due);
    return id;
}

void VirtualClock::cancelTimer(TimerId id)
{
    auto it = m_dueById.find(id);
    if (it == m_dueById.end()) {
        return;
    }
    m_timers.erase(Key{it->second, id});
    m_dueById.erase(it);
}

std::optional<qint64> VirtualClock::nextDue() const
{
    if (m_timers.empty()) {
        return std::nullopt;
    }
    return m_timers.begin()->first.due;
}

void VirtualClock::advanceBy(qint64 ms)
{
    // The target is fixed before anything fires. Advancing by 100 from 0, a timer due at 30 that
    // starts one of 50 ms sees it fire at 80; one of 90 ms, due at 120, stays pending.
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    while (!m_timers.empty() && m_timers.begin()->first.due <= target) {
        auto node = m_timers.extract(m_timers.begin());
        m_dueById.erase(node.key().id);
        m_now = std::max(m_now.load(), node.key().due);
        node.mapped()();
    }
    m_now = target;
}

bool VirtualClock::advanceToNext()
{
    if (m_timers.empty()) {
        return false;
    }
    // Timers that share this due time all fire in the one step, so the bound in advanceUntilIdle()
    // counts steps.
    advanceBy(m_timers.begin()->first.due - m_now);
    return true;
}

void VirtualClock::advanceUntilIdle(int maxTimers)
{
    for (int i = 0; i < maxTimers && advanceToNext(); ++i) {
    }
}

ScopedVirtualClock::ScopedVirtualClock() : m_clock(std::make_shared<VirtualClock>())
{
    setClock(m_clock);
}

ScopedVirtualClock::~ScopedVirtualClock()
{
    // Does not bring back a clock installed earlier; the next clockPtr() call makes a new real
    // one.
    setClock(nullptr);
}

} // namespace tanvex::common::coroutines
