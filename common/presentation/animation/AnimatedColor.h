#pragma once

#include "common/presentation/animation/TargetFollower.h"
#include "common/presentation/animation/Tween.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::animation {

// A colour that follows its `target` with a timed animation (as AnimatedNumber does); the four
// channels move together, in sRGB.
class AnimatedColor : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QColor target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QColor value READ value NOTIFY valueChanged)
    Q_PROPERTY(tanvex::common::animation::Tween spec READ spec WRITE setSpec NOTIFY specChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit AnimatedColor(QObject* parent = nullptr);

    [[nodiscard]] QColor target() const { return m_target; }
    void setTarget(const QColor& target);
    [[nodiscard]] QColor value() const { return m_value; }
    [[nodiscard]] const Tween& spec() const { return m_spec; }
    void setSpec(const Tween& spec);
    [[nodiscard]] bool running() const { return m_follow.running(); }

    void classBegin() override;
    void componentComplete() override;

    // The colour `fraction` of the way from `a` to `b`.
    [[nodiscard]] static QColor mix(const QColor& a, const QColor& b, double fraction);

Q_SIGNALS:
    void targetChanged();
    void valueChanged();
    void specChanged();
    void runningChanged();

private:
    void onFrame();
    void setValue(const QColor& v);

    QColor m_target{Qt::transparent};
    QColor m_value{Qt::transparent};
    QColor m_from;
    Tween m_spec;
    TargetFollower m_follow;
};

} // namespace tanvex::common::animation
