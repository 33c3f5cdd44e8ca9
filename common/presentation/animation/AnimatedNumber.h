#pragma once

#include "common/presentation/animation/TargetFollower.h"
#include "common/presentation/animation/Tween.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::animation {

// A number that follows its `target` with a timed animation: it starts at its first target,
// and every later change of the target animates from the value it has at that moment.
//   AnimatedNumber { id: position; target: checked ? 1 : -1; spec: CupertinoTokens.iosTweenSpec(300) }
class AnimatedNumber : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(tanvex::common::animation::Tween spec READ spec WRITE setSpec NOTIFY specChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit AnimatedNumber(QObject* parent = nullptr);
    // From C++: starts at `initial`, already live.
    explicit AnimatedNumber(double initial, Tween spec, QObject* parent = nullptr);

    [[nodiscard]] double target() const { return m_target; }
    void setTarget(double target);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] const Tween& spec() const { return m_spec; }
    void setSpec(const Tween& spec);
    [[nodiscard]] bool running() const { return m_follow.running(); }

    // Jumps to `value` (also the new target) without animating.
    Q_INVOKABLE void snapTo(double value);

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void targetChanged();
    void valueChanged();
    void specChanged();
    void runningChanged();

private:
    void onFrame();
    void setValue(double v);

    double m_target = 0.0;
    double m_value = 0.0;
    double m_from = 0.0;
    Tween m_spec;
    TargetFollower m_follow;
};

} // namespace tanvex::common::animation
