/*
 * Moves a modal sheet between open and closed by animating one number, its downward translation,
 * and signals each change. Showing waits for a measured height and slides to 0; closing slides to
 * the height and then resets everything to the unmeasured, hidden state. The request methods wrap
 * these coroutines in a single replaceable job, while a drag writes the translation directly. A
 * motion that is cancelled never reaches its reset, so it reports no close.
 */
#include "common/presentation/modal/ModalSheetState.h"

#include "common/core/coroutines/Delay.h"
#include "common/presentation/animation/FrameTimer.h"
#include "common/presentation/animation/Spring.h"
#include "common/presentation/animation/TweenAnimation.h"
#include "common/presentation/cupertino/CupertinoEasing.h"

#include <algorithm>
#include <cmath>

namespace tanvex::common::modal {

namespace {

constexpr animation::Spring FlingSpring{1.0, 1500.0, 0.01};

coroutines::Task<void> animateSpring(double from, double to, double velocity, std::function<void(double)> onFrame)
{
    const qint64 start = animation::FrameTimer::now();
    // Each frame is computed from the time since the start and not from the frame before, so a
    // late frame does not slow the motion. The last call passes exactly `to`, as a spring only
    // comes near its target; a NaN value also ends the loop, since it might never count as at
    // rest.
    while (true) {
        const double seconds = static_cast<double>(animation::FrameTimer::now() - start) / 1000.0;
        const animation::SpringState state = animation::springStateAt(FlingSpring, from, velocity, to, seconds);
        if (animation::springIsAtRest(FlingSpring, state, to) || std::isnan(state.value)) {
            onFrame(to);
            co_return;
        }
        onFrame(state.value);
        co_await coroutines::delay(animation::FrameTimer::FrameMs);
    }
}

} // namespace

ModalSheetState::ModalSheetState(std::function<void()> onHide, QObject* parent)
    : QObject(parent), m_onHide(std::move(onHide))
{
}

void ModalSheetState::setHeight(double height)
{
    // fractionChanged depends on the clamped result: measuring 100 while the translation is 5000
    // leaves the fraction at 1, so only heightChanged goes out.
    const double old = fraction();
    m_height.setValue(height);
    Q_EMIT heightChanged();
    if (fraction() != old) {
        Q_EMIT fractionChanged();
    }
}

void ModalSheetState::setTranslation(double translation)
{
    if (translation == m_translation) {
        return;
    }
    const double old = fraction();
    m_translation = translation;
    Q_EMIT translationChanged();
    if (fraction() != old) {
        Q_EMIT fractionChanged();
    }
}

void ModalSheetState::setCanDrag(bool canDrag)
{
    if (canDrag != m_canDrag) {
        m_canDrag = canDrag;
        Q_EMIT canDragChanged();
    }
}

void ModalSheetState::setVisible(bool visible)
{
    if (visible != m_visible) {
        m_visible = visible;
        Q_EMIT visibleChanged();
    }
}

double ModalSheetState::fraction() const
{
    const double h = height();
    // Without a measurement there is nothing to divide by, and an unmeasured sheet counts as fully
    // closed.
    if (std::isnan(h)) {
        return 1.0;
    }
    return std::clamp(m_translation / h, 0.0, 1.0);
}

void ModalSheetState::initHeight(double height)
{
    const double current = this->height();
    // NaN compares unequal to everything, itself included; the explicit tests spell out that it
    // always passes.
    if (std::isnan(current) || std::isnan(height) || current != height) {
        setHeight(height);
    }
}

void ModalSheetState::drag(double delta)
{
    double next = m_translation + delta;
    if (next < 0) {
        next = 0;
    } else if (!std::isnan(height()) && next > height()) {
        // Before a measurement there is no lower limit, so only the upper end at 0 is enforced.
        next = height();
    }
    setTranslation(next);
}

coroutines::Task<void> ModalSheetState::tweenTo(double from, double to)
{
    co_await animation::animateTween(from, to, cupertino::iosTweenSpec(), [this](double v) { setTranslation(v); });
}

coroutines::Task<void> ModalSheetState::show()
{
    // Visible comes first because the sheet's panel exists only while shown, and its measurement
    // ends the wait below.
    setVisible(true);
    const double h = co_await m_height.asStateFlow().waitUntil([](double v) { return !std::isnan(v); });
    // A hidden sheet rests at 5000. Starting from min(5000, 100) = 100 makes a sheet of height 100
    // move from the first frame instead of spending most of the tween out of sight.
    const double start = std::isnan(m_translation) ? m_translation : std::min(m_translation, h);
    co_await tweenTo(start, 0.0);
}

coroutines::Task<void> ModalSheetState::hide()
{
    // A sheet that is not shown has nothing to close, so onHide is not reported again.
    if (!m_visible) {
        co_return;
    }
    co_await tweenTo(m_translation, height());
    reset();
}

coroutines::Task<void> ModalSheetState::settle(double velocity)
{
    // The limit itself is slow: 2000 goes on to the distance test, 2000.5 flings. NaN fails the
    // comparison and is slow too.
    if (velocity > FlingVelocity) {
        co_await animateSpring(m_translation, height(), velocity, [this](double v) { setTranslation(v); });
        reset();
        co_return;
    }
    setCanDrag(false);
    // With height 100 the limit is 60: a release at 60 returns to open, one at 61 closes.
    if (m_translation > CloseFraction * height()) {
        co_await hide();
    } else {
        co_await show();
    }
    setCanDrag(true);
}

template <class F>
void ModalSheetState::runMotion(F motion, bool closing)
{
    // The old motion is cancelled before m_closing is set, so its own closing line cannot clear
    // the flag that belongs to the new one.
    m_motion.cancel();
    m_closing = closing;
    m_motion = m_scope->launch([this, motion]() -> coroutines::Task<void> {
        co_await motion();
        m_closing = false;
    });
}

void ModalSheetState::requestShow()
{
    runMotion([this]() { return show(); }, false);
}

void ModalSheetState::requestHide()
{
    if (m_closing && m_motion.isActive()) {
        return;
    }
    runMotion([this]() { return hide(); }, true);
}

void ModalSheetState::requestSettle(double velocity)
{
    // Repeats the two conditions of settle() so that a hide requested during the motion knows
    // whether it is already closing; the two places must change together.
    const bool closes = velocity > FlingVelocity || m_translation > CloseFraction * height();
    runMotion([this, velocity]() { return settle(velocity); }, closes);
}

void ModalSheetState::reset()
{
    setVisible(false);
    // Forgetting the height makes the next show() wait for a fresh measurement, as the content may
    // have changed size.
    setHeight(std::numeric_limits<double>::quiet_NaN());
    setTranslation(HiddenTranslation);
    // Listeners are called last and so find the sheet already hidden and reset.
    if (m_onHide) {
        m_onHide();
    }
    Q_EMIT hidden();
}

} // namespace tanvex::common::modal
