#pragma once

#include "common/presentation/animation/Spring.h"
#include "common/presentation/animation/TargetFollower.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::animation {

// A number that follows its `target` on a spring: it starts at its first target; a later
// change of the target releases the spring from the current value with the current velocity.
//   SpringNumber { target: pressed ? 0.95 : 1; spec: Easings.spring(0.5, 400) }
class SpringNumber : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(double velocity READ velocity NOTIFY valueChanged)
    Q_PROPERTY(tanvex::common::animation::Spring spec READ spec WRITE setSpec NOTIFY specChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit SpringNumber(QObject* parent = nullptr);
    explicit SpringNumber(double initial, Spring spec, QObject* parent = nullptr);

    [[nodiscard]] double target() const { return m_target; }
    void setTarget(double target);
    [[nodiscard]] double value() const { return m_state.value; }
    [[nodiscard]] double velocity() const { return m_state.velocity; }
    [[nodiscard]] const Spring& spec() const { return m_spec; }
    void setSpec(const Spring& spec);
    [[nodiscard]] bool running() const { return m_follow.running(); }

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void targetChanged();
    void valueChanged();
    void specChanged();
    void runningChanged();

private:
    void onFrame();
    void setState(SpringState s);

    double m_target = 0.0;
    SpringState m_state;
    SpringState m_released;
    Spring m_spec;
    TargetFollower m_follow;
};

} // namespace tanvex::common::animation
