#pragma once

#include "common/presentation/animation/Spring.h"
#include "common/presentation/animation/TargetFollower.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace tanvex::common::animation {

// A colour that follows its `target` on a spring, as SpringNumber does: it starts at its first
// target; a later change releases the four channels (sRGB and alpha) from where they are with
// the velocity they have, so a retarget in the middle of a change turns smoothly.
//   SpringColor { target: enabled ? AppColors.accent1 : "#FF66322C"; spec: Easings.spring(1, 400) }
class SpringColor : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QColor target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QColor value READ value NOTIFY valueChanged)
    Q_PROPERTY(tanvex::common::animation::Spring spec READ spec WRITE setSpec NOTIFY specChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit SpringColor(QObject* parent = nullptr);

    [[nodiscard]] QColor target() const { return m_target; }
    void setTarget(const QColor& target);
    [[nodiscard]] QColor value() const;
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
    using Channels = std::array<SpringState, 4>;
    static Channels restingAt(const QColor& color);
    void onFrame();
    void setChannels(const Channels& channels);

    QColor m_target{Qt::transparent};
    Channels m_channels = restingAt(Qt::transparent);
    Channels m_released = m_channels;
    Spring m_spec{1.0, 400.0, 0.001};
    TargetFollower m_follow;
};

} // namespace tanvex::common::animation
