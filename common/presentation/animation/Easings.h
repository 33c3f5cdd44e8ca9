/*
 * Gives QML one stateless singleton through which it names curves and builds the value objects
 * that describe an animation. The factory calls pack their arguments unchecked into a curve, tween
 * or spring, and QML then assigns the result to the `spec` of an animated value.
 */
#pragma once

#include "common/presentation/animation/Spring.h"
#include "common/presentation/animation/Tween.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::animation {

// QML access to the curves and specifications: `Easings.tween(300, Easings.fastOutSlowIn)`.
class Easings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tanvex::common::animation::CubicBezierEasing linear READ linear CONSTANT)
    Q_PROPERTY(tanvex::common::animation::CubicBezierEasing fastOutSlowIn READ fastOutSlowIn CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static CubicBezierEasing linear() { return LinearEasing; }
    [[nodiscard]] static CubicBezierEasing fastOutSlowIn() { return FastOutSlowInEasing; }

    // Type names are spelled in full because moc records them as written and QML looks them up by
    // that text.
    Q_INVOKABLE static tanvex::common::animation::CubicBezierEasing cubicBezier(double x1, double y1, double x2,
                                                                                double y2)
    {
        return {x1, y1, x2, y2};
    }
    // The delay adds to the duration: `tween(100, linear, 50)` ends after 150 ms.
    Q_INVOKABLE static tanvex::common::animation::Tween tween(
        int durationMs, const tanvex::common::animation::CubicBezierEasing& easing, int delayMs = 0)
    {
        return {durationMs, easing, delayMs};
    }
    // The threshold is in units of the animated value.
    Q_INVOKABLE static tanvex::common::animation::Spring spring(double dampingRatio, double stiffness,
                                                                double visibilityThreshold = 0.01)
    {
        return {dampingRatio, stiffness, visibilityThreshold};
    }
};

} // namespace tanvex::common::animation
