/*
 * Turns left-button drags into calls on a sheet state, whether the mouse events reach the item
 * itself or pass through its child filter first. Both routes lead into the same steps, pressed,
 * moved and released, which share the press flag, the last y and the velocity tracker. The start
 * and end of a gesture are reported synchronously, while movements and the release velocity run as
 * coroutines in the item's scope.
 */
#include "app/widgets/bottom_panel/PanelScrollable.h"

#include "app/widgets/bottom_panel/BottomSheetState.h"

#include <QMouseEvent>

namespace tanvex::app {

using common::coroutines::Task;

PanelScrollable::PanelScrollable(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // Without this, childMouseEventFilter is not called, and a press on an element inside could
    // not start a drag.
    setFiltersChildMouseEvents(true);
}

PanelScrollable::~PanelScrollable()
{
    m_scope->cancel();
}

void PanelScrollable::setSheetState(BottomSheetState* state)
{
    if (state != m_state) {
        m_state = state;
        Q_EMIT sheetStateChanged();
    }
}

void PanelScrollable::setPressed(bool pressed)
{
    if (pressed != m_pressed) {
        m_pressed = pressed;
        Q_EMIT draggingChanged();
    }
}

void PanelScrollable::pressed(double sceneY)
{
    setPressed(true);
    m_firstMoveSeen = false;
    m_lastY = sceneY;
    if (m_state) {
        m_state->onMoveDown();
    }
}

bool PanelScrollable::moved(double sceneY)
{
    if (!m_firstMoveSeen) {
        // The first movement is neither applied nor recorded; the samples start here.
        m_firstMoveSeen = true;
        m_lastY = sceneY;
        m_tracker.reset();
        m_tracker.add(sceneY);
        return false;
    }
    // Scene coordinates stay valid while the item itself moves. From 560 to 550 the delta is -10,
    // and the sheet gets onMove(10).
    const double delta = sceneY - m_lastY;
    m_lastY = sceneY;
    m_tracker.add(sceneY);
    if (m_state) {
        // The task holds its own guarded pointer and tests it when it runs, because the sheet
        // state may be destroyed before that.
        m_scope->launch([state = m_state, delta]() -> Task<void> {
            if (state) {
                co_await state->onMove(-delta); // down closes, up opens
            }
        });
    }
    return true;
}

void PanelScrollable::released()
{
    // One gesture can end through the filter, the item's own release and an ungrab. Only the first
    // gets past this check, so the sheet hears of one release.
    if (!m_pressed) {
        return;
    }
    setPressed(false);
    // Has to be read before the tracker is reset.
    const double velocity = -m_tracker.velocity(); // positive while the panel opens
    m_tracker.reset();
    if (m_state) {
        // The gesture ends before the release's fling or settle moves anything.
        m_state->onMoveUp();
        m_scope->launch([state = m_state, velocity]() -> Task<void> {
            if (state) {
                co_await state->onMoveUp(velocity);
            }
        });
    }
}

bool PanelScrollable::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
        event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton && !m_pressed) {
            pressed(mouse->scenePosition().y());
        }
        return false; // the element under the pointer keeps its press
    case QEvent::MouseMove:
        if (!m_pressed) {
            return false;
        }
        if (item->keepMouseGrab()) { // an inner element drags by itself: the panel's drag ends
            released();
            return false;
        }
        if (moved(mouse->scenePosition().y())) {
            // Later moves and the release then arrive at the item's own handlers, which continue
            // the same gesture.
            grabMouse(); // taken from the elements inside
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton) {
            released();
        }
        return false;
    default: return false;
    }
}

void PanelScrollable::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The filter may have begun this gesture already, for a press that the child then declined.
    // Starting again would call onMoveDown twice.
    if (!m_pressed) {
        pressed(event->scenePosition().y());
    }
    event->accept();
}

void PanelScrollable::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed) {
        moved(event->scenePosition().y());
    }
    event->accept();
}

void PanelScrollable::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        released();
    }
    event->accept();
}

void PanelScrollable::mouseUngrabEvent()
{
    released(); // taken away: ends as a release with what was measured
}

} // namespace tanvex::app
