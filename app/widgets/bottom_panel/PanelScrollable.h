#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/modal/DragVelocityTracker.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QMouseEvent;

namespace tanvex::app {

class BottomSheetState;

// The bottom panel's root, which turns pointer drags over it into movements of its
// BottomSheetState. It sees every press inside it after the element under the pointer has had
// it (a button inside still starts the drag) and reports it (onMoveDown); the first movement
// after a press is left alone; every later one moves the panel (upwards opens) and is taken
// from the elements inside, so a drag never ends in a click. The release reports its velocity
// (onMoveUp with it, which flings or settles, after onMoveUp without it). A drag that an inner
// element takes over (a list scrolling) ends there, as a release. Its movements run in its own
// scope, which ends with the item.
class PanelScrollable : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tanvex::app::BottomSheetState* sheetState READ sheetState WRITE setSheetState NOTIFY sheetStateChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit PanelScrollable(QQuickItem* parent = nullptr);
    ~PanelScrollable() override;

    [[nodiscard]] BottomSheetState* sheetState() const { return m_state; }
    void setSheetState(BottomSheetState* state);
    // A press is held (between the press and its release).
    [[nodiscard]] bool dragging() const { return m_pressed; }

Q_SIGNALS:
    void sheetStateChanged();
    void draggingChanged();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void pressed(double sceneY);
    // True when the movement was applied (and is taken from the elements inside).
    bool moved(double sceneY);
    void released();
    void setPressed(bool pressed);

    QPointer<BottomSheetState> m_state;
    bool m_pressed = false;
    bool m_firstMoveSeen = false;
    double m_lastY = 0.0;
    common::modal::DragVelocityTracker m_tracker;
    common::coroutines::OwnedScope m_scope;
};

} // namespace tanvex::app
