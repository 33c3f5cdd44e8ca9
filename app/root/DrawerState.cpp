/*
 * Keeps one animated position and two resting states: m_target, where the drawer is heading, and
 * m_open, where it last arrived. settleAt sets the target and starts the motion; when it ends,
 * arrived brings m_open into line and announces the change. A drag moves the position directly and
 * holds off arrival until release.
 */
#include "app/root/DrawerState.h"

#include "common/presentation/animation/Easings.h"

#include <algorithm>

namespace tanvex::app::root {

DrawerState::DrawerState(QObject* parent)
    : QObject(parent), m_position(0.0, common::animation::Tween(kMotionMs, common::animation::FastOutSlowInEasing))
{
    connect(&m_position, &common::animation::AnimatedNumber::valueChanged, this, &DrawerState::positionChanged);
    connect(&m_position, &common::animation::AnimatedNumber::runningChanged, this, [this] {
        if (!m_position.running() && !m_dragging) {
            arrived();
        }
    });
}

void DrawerState::setWidth(double width)
{
    if (width != m_width) {
        m_width = width;
        Q_EMIT widthChanged();
    }
}

void DrawerState::animateTo(bool open)
{
    if (m_dragging) {
        m_dragging = false;
        Q_EMIT draggingChanged();
    }
    if (open == m_target && (open == m_open || m_position.running())) {
        return;
    }
    settleAt(open);
}

void DrawerState::startDrag()
{
    if (!m_open || m_dragging) {
        return;
    }
    m_dragging = true;
    m_dragStart = m_position.value();
    Q_EMIT draggingChanged();
}

void DrawerState::dragTo(double dx)
{
    if (!m_dragging || m_width <= 0) {
        return;
    }
    // Measured from the drag's start, not from the last move: from 1.0 with width 300, a dx of -90
    // gives 0.7 and -400 clamps to 0.
    m_position.snapTo(std::clamp(m_dragStart + dx / m_width, 0.0, 1.0));
}

void DrawerState::release(double velocity)
{
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    Q_EMIT draggingChanged();
    // A velocity of -400 closes even at 0.9; at -100 the position decides, and exactly 0.5 returns
    // to open.
    const bool close = velocity <= -kFlingVelocity || m_position.value() < 0.5;
    settleAt(!close);
}

void DrawerState::close()
{
    if (m_open && !m_dragging) {
        settleAt(false);
    }
}

void DrawerState::settleAt(bool open)
{
    m_target = open;
    const double target = open ? 1.0 : 0.0;
    // Already there: the arrival is reported directly instead of waiting for a motion to end.
    if (m_position.value() == target) {
        m_position.snapTo(target);
        arrived();
        return;
    }
    m_position.setTarget(target);
}

void DrawerState::arrived()
{
    const double target = m_target ? 1.0 : 0.0;
    // A drawer dragged part way and returned to open has m_open equal to m_target, so nothing is
    // announced.
    if (m_position.value() != target || m_open == m_target) {
        return;
    }
    m_open = m_target;
    Q_EMIT currentValueChanged(m_open);
}

} // namespace tanvex::app::root
