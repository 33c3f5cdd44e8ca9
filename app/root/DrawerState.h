#pragma once

#include "common/presentation/animation/AnimatedNumber.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::root {

// The side menu's drawer over the screens: how far it is out (`position`, 0 closed to 1 open)
// and where it rests (`open`, its current value). The menu's view model moves it with animateTo;
// the user can only close it: drag an open drawer back (released past half way, or flung
// towards the edge, it closes; otherwise it returns) or tap the scrim. Every change of the
// current value is announced with `changed(open)`, so the root can tell the menu's view model
// what the user did. Motions run 300 ms, fast-out-slow-in, on the kit's clock.
class DrawerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY currentValueChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(bool gesturesEnabled READ gesturesEnabled NOTIFY currentValueChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)

public:
    static constexpr int kMotionMs = 300;
    // A release faster than this (px/s, towards the edge) closes the drawer.
    static constexpr double kFlingVelocity = 400.0;

    explicit DrawerState(QObject* parent = nullptr);

    [[nodiscard]] double position() const { return m_position.value(); }
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] bool dragging() const { return m_dragging; }
    // Only an open drawer can be dragged.
    [[nodiscard]] bool gesturesEnabled() const { return m_open; }
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);

    // Animates to `open` (nothing when it already rests there or is on its way).
    Q_INVOKABLE void animateTo(bool open);
    // The drag of an open drawer: `dx` is the pointer's travel since the press (negative towards
    // the edge), `velocity` its speed at release (px/s, negative towards the edge).
    Q_INVOKABLE void startDrag();
    Q_INVOKABLE void dragTo(double dx);
    Q_INVOKABLE void release(double velocity);
    // A tap on the scrim of an open drawer.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void positionChanged();
    void currentValueChanged(bool open);
    void draggingChanged();
    void widthChanged();

private:
    void settleAt(bool open);
    void arrived();

    common::animation::AnimatedNumber m_position;
    double m_width = 0;
    bool m_open = false;
    bool m_target = false;
    bool m_dragging = false;
    double m_dragStart = 0;
};

} // namespace tanvex::app::root
