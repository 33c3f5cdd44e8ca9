/*
 * Moves a panel's offset between 0 and a limit that may arrive late or change, using cancellable
 * coroutines. Snaps and springs go through mutate(), which cancels the job in m_mutation and
 * awaits its own; setOffset() and setState() then store the values and emit the signals.
 * onMoveDown() raises a drag flag that holds off follow() and keepAtItsEnd() until onMoveUp()
 * without arguments clears it. The request forms launch the same operations in m_scope for callers
 * that cannot await.
 */
#include "app/widgets/bottom_panel/BottomSheetState.h"

#include "common/core/coroutines/Delay.h"
#include "common/presentation/animation/FrameTimer.h"

#include <algorithm>
#include <cmath>

namespace tanvex::app {

using common::coroutines::CancelledError;
using common::coroutines::Job;
using common::coroutines::Task;

QString id(Anchor anchor)
{
    switch (anchor) {
    case Anchor::Open: return QStringLiteral("open");
    case Anchor::Closed: return QStringLiteral("closed");
    }
    return QStringLiteral("closed");
}

BottomSheetState::BottomSheetState(QObject* parent) : QObject(parent)
{
}

BottomSheetState::~BottomSheetState()
{
    // The launched bodies capture this, so they are cancelled before the members they use go away.
    m_scope->cancel();
}

void BottomSheetState::setHeightLimit(double limit)
{
    // Both values are read before the write, since the getters read the limit itself. The percent
    // can change with the offset still: offset 100 goes from 0.25 to 0.5 when the limit drops from
    // 400 to 200.
    const double before = pullingPercent();
    const double old = heightLimit();
    m_heightLimit.setValue(limit);
    if (!(old == limit)) { // NaN to NaN counts as a change, as the flow sees it
        Q_EMIT heightLimitChanged();
        notifyPercent(before);
        keepAtItsEnd(old);
    }
}

void BottomSheetState::keepAtItsEnd(double oldLimit)
{
    if (m_state != State::Expanded || std::isnan(heightLimit()) || m_scrollInProgress || m_mutation.isActive()) {
        return; // the closed end does not move; nothing to measure by; a drag's place; a mutation's
    }
    // Open and at the old open end (or never placed, before the first measure): at the new one.
    if (std::isnan(oldLimit) || m_offset == std::max(0.0, oldLimit)) {
        setOffset(endOf(m_state), 0.0);
    }
}

double BottomSheetState::endOf(State state) const
{
    // For a NaN limit std::max returns its first argument, so the open end is then 0 as well.
    return state == State::Expanded ? std::max(0.0, heightLimit()) : 0.0;
}

void BottomSheetState::setWantedState(State state)
{
    if (state == m_wanted) {
        return;
    }
    m_wanted = state;
    Q_EMIT wantedStateChanged();
    follow();
}

void BottomSheetState::follow()
{
    if (m_scrollInProgress || m_wanted == State::Scrolling) {
        return; // the drag's result wins; Scrolling is no place to go to
    }
    if (std::isnan(heightLimit())) {
        // Not measured, so not seen yet: it takes its place at once, when it is measured.
        m_mutation.cancel();
        setState(m_wanted);
        return;
    }
    if (m_wanted != m_state) {
        requestMoveTo(m_wanted);
    }
}

void BottomSheetState::setHeight(double limit)
{
    const double current = heightLimit();
    if (std::isnan(current) || std::isnan(limit) || current != limit) {
        setHeightLimit(limit);
    }
}

double BottomSheetState::pullingPercent() const
{
    const double limit = heightLimit();
    if (std::isnan(limit)) {
        return std::clamp(m_offset, 0.0, 1.0);
    }
    // Keeps a zero limit out of the division, where 0 / 0 would give NaN.
    if (limit <= 0) {
        return 0.0;
    }
    return std::clamp(m_offset / limit, 0.0, 1.0);
}

double BottomSheetState::pullingValue() const
{
    return std::max(0.0, m_offset);
}

void BottomSheetState::onMoveDown()
{
    // A running spring is not stopped by the press; the first onMove() that gets past its checks
    // cancels it.
    setState(State::Scrolling);
    if (!m_scrollInProgress) {
        m_scrollInProgress = true;
        Q_EMIT isScrollInProgressChanged();
    }
}

void BottomSheetState::onMoveUp()
{
    if (m_scrollInProgress) {
        m_scrollInProgress = false;
        Q_EMIT isScrollInProgressChanged();
    }
}

Task<void> BottomSheetState::onMove(double delta)
{
    if (std::abs(delta) < SmallestMovement || std::isnan(delta)) {
        co_return;
    }
    const double limit = heightLimit();
    // A negative limit must not reach std::clamp, which needs its lower bound to be no greater
    // than the upper.
    if (std::isnan(limit) || limit < 0) {
        co_return; // nothing measured, or no room to move in
    }
    co_await snapOffset(std::clamp(m_offset + delta, 0.0, limit));
}

Task<void> BottomSheetState::onMoveUp(double velocity)
{
    // A slow release drops its velocity: 499 settles by position from rest, while 3500 opens the
    // sheet with a start velocity of 2000.
    if (std::abs(velocity) < FlingThreshold) {
        co_await settle(0.0);
        co_return;
    }
    const double initial = std::clamp(velocity, -MaxFlingVelocity, MaxFlingVelocity);
    const State end = velocity > 0 ? State::Expanded : State::Closed;
    setState(end);
    co_await animateOffset(end, initial);
}

Task<void> BottomSheetState::settle(double velocity)
{
    co_await mutate([this, velocity]() -> Task<void> {
        // The end is chosen only once the limit is known, as the percent means little before. With
        // a limit of 300, an offset of 160 gives 0.53 and opens; exactly 150 gives 0.5 and closes.
        co_await numericLimit();
        const State end = pullingPercent() > SettleThreshold ? State::Expanded : State::Closed;
        setState(end);
        co_await spring(end, velocity);
    });
}

Task<void> BottomSheetState::pullUp()
{
    setState(State::Expanded);
    // Starting from the current velocity lets a pull that interrupts another spring carry on
    // without a jolt.
    co_await animateOffset(State::Expanded, m_velocity);
}

Task<void> BottomSheetState::pullDown()
{
    setState(State::Closed);
    co_await animateOffset(State::Closed, m_velocity);
}

Task<void> BottomSheetState::snapTo(State state)
{
    if (state == State::Scrolling) {
        co_return;
    }
    co_await mutate([this, state]() -> Task<void> {
        co_await numericLimit();
        setOffset(endOf(state), 0.0);
        co_return;
    });
    // Written after the jump, unlike in pullUp(): if a newer mutation takes over, mutate() throws
    // and the state stays as that one left it.
    setState(state);
}

Task<void> BottomSheetState::moveTo(State state)
{
    setState(state);
    if (state == State::Expanded) {
        co_await pullUp();
    } else if (state == State::Closed) {
        co_await pullDown();
    }
}

Task<double> BottomSheetState::numericLimit()
{
    co_return co_await m_heightLimit.asStateFlow().waitUntil([](double v) { return !std::isnan(v); });
}

Task<void> BottomSheetState::mutate(std::function<Task<void>()> body)
{
    m_mutation.cancel();
    // Kept in a local as well, because m_mutation may already name a newer job when the join below
    // returns.
    const Job job = m_scope->launch(std::move(body));
    m_mutation = job;
    try {
        co_await job.join();
    } catch (const CancelledError&) {
        job.cancel(); // the caller went away: so does its mutation
        throw;
    }
    // The join also returns for a cancelled job, so this is asked separately. Throwing stops the
    // caller's remaining steps, such as the state write in snapTo().
    if (job.isCancelled()) {
        throw CancelledError(); // a newer mutation took over
    }
}

Task<void> BottomSheetState::snapOffset(double value)
{
    co_await mutate([this, value]() -> Task<void> {
        setOffset(value, 0.0);
        co_return;
    });
}

Task<void> BottomSheetState::animateOffset(State end, double initialVelocity)
{
    co_await mutate([this, end, initialVelocity]() -> Task<void> {
        // The closed end is 0 whatever the limit is, so only opening has to wait.
        if (end == State::Expanded) {
            co_await numericLimit();
        }
        co_await spring(end, initialVelocity);
    });
}

// Each frame is computed from the start values and the time elapsed, not from the frame before, so
// a late frame does not slow the motion. The start values are replaced only when the target moves:
// a limit going from 300 to 450 at offset 120 starts a new curve from 120 with the velocity
// reached. While the limit is NaN the old target is kept.
Task<void> BottomSheetState::spring(State end, double initialVelocity)
{
    using common::animation::FrameTimer;
    double from = m_offset;
    double velocity = initialVelocity;
    double target = endOf(end);
    qint64 start = FrameTimer::now();
    while (true) {
        if (const double now = endOf(end); !std::isnan(heightLimit()) && now != target) {
            // The limit moved: the spring goes on towards the new end from where it is.
            from = m_offset;
            velocity = m_velocity;
            target = now;
            start = FrameTimer::now();
        }
        const double seconds = static_cast<double>(FrameTimer::now() - start) / 1000.0;
        const auto s = common::animation::springStateAt(OffsetSpring, from, velocity, target, seconds);
        // A NaN value would never come to rest, so it ends the loop at the target too.
        if (common::animation::springIsAtRest(OffsetSpring, s, target) || std::isnan(s.value)) {
            setOffset(target, 0.0);
            co_return;
        }
        setOffset(s.value, s.velocity);
        co_await common::coroutines::delay(FrameTimer::FrameMs);
    }
}

void BottomSheetState::setOffset(double value, double velocity)
{
    // Stored before the early return, so the velocity is brought up to date even when the offset
    // stays the same.
    m_velocity = velocity;
    if (value == m_offset) {
        return;
    }
    const double before = pullingPercent();
    m_offset = value;
    Q_EMIT offsetChanged();
    notifyPercent(before);
}

void BottomSheetState::setState(State state)
{
    if (state != m_state) {
        m_state = state;
        Q_EMIT stateChanged();
        // An owner that wants Closed hears moved(Expanded) when the user flings the sheet open. If
        // it then writes Expanded to wantedState, follow() finds the state already there and
        // starts nothing.
        if (state != State::Scrolling && state != m_wanted) {
            Q_EMIT moved(state);
        }
    }
}

void BottomSheetState::notifyPercent(double before)
{
    // The percent is clamped, so a spring that overshoots from 300 to 304 with a limit of 300
    // stays at 1 and emits nothing.
    if (pullingPercent() != before) {
        Q_EMIT pullingPercentChanged();
    }
}

void BottomSheetState::requestMove(double delta)
{
    // Returns without waiting for the move. Running in m_scope ties the work to this object's
    // life.
    m_scope->launch([this, delta]() -> Task<void> { co_await onMove(delta); });
}

void BottomSheetState::requestRelease(double velocity)
{
    m_scope->launch([this, velocity]() -> Task<void> { co_await onMoveUp(velocity); });
}

void BottomSheetState::requestSettle(double velocity)
{
    m_scope->launch([this, velocity]() -> Task<void> { co_await settle(velocity); });
}

void BottomSheetState::requestPullUp()
{
    m_scope->launch([this]() -> Task<void> { co_await pullUp(); });
}

void BottomSheetState::requestPullDown()
{
    m_scope->launch([this]() -> Task<void> { co_await pullDown(); });
}

void BottomSheetState::requestSnapTo(State state)
{
    m_scope->launch([this, state]() -> Task<void> { co_await snapTo(state); });
}

// follow() uses this form too, so a move the owner asks for replaces a running spring and can
// itself be replaced by a later operation.
void BottomSheetState::requestMoveTo(State state)
{
    m_scope->launch([this, state]() -> Task<void> { co_await moveTo(state); });
}

} // namespace tanvex::app
