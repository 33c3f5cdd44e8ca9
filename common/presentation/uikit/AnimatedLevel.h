#pragma once

#include "common/presentation/animation/FrameTimer.h"
#include "common/presentation/animation/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::uikit {

// A number moved by explicit commands: snapTo() jumps, animateTo() releases a spring from the
// current value and velocity. A new command replaces the one in progress (the last one wins).
//   AnimatedLevel { id: level }
//   level.animateTo(0, Easings.spring(1, 200))
class AnimatedLevel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(double velocity READ velocity NOTIFY valueChanged)
    Q_PROPERTY(double target READ target NOTIFY targetChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit AnimatedLevel(QObject* parent = nullptr);

    [[nodiscard]] double value() const { return m_state.value; }
    [[nodiscard]] double velocity() const { return m_state.velocity; }
    [[nodiscard]] double target() const { return m_target; }
    [[nodiscard]] bool running() const { return m_frames.isRunning(); }

    Q_INVOKABLE void snapTo(double value);
    Q_INVOKABLE void animateTo(double target, const tanvex::common::animation::Spring& spec);

Q_SIGNALS:
    void valueChanged();
    void targetChanged();
    void runningChanged();

private:
    void onFrame();
    void setState(animation::SpringState state);
    void setTarget(double target);
    void stop();

    animation::SpringState m_state;
    animation::SpringState m_released;
    double m_target = 0.0;
    animation::Spring m_spec;
    qint64 m_startMs = 0;
    animation::FrameTimer m_frames;
};

} // namespace tanvex::common::uikit
