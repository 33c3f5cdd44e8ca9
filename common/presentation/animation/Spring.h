#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::animation {

// A damped spring of unit mass: `dampingRatio` 1 is critical damping (no overshoot), below 1 it
// bounces; `stiffness` is the spring constant. The motion is at rest once it is closer than
// `visibilityThreshold` to its target and slower than that many units per 100 ms.
class Spring {
    Q_GADGET
    QML_VALUE_TYPE(spring)
    Q_PROPERTY(double dampingRatio MEMBER m_dampingRatio CONSTANT)
    Q_PROPERTY(double stiffness MEMBER m_stiffness CONSTANT)
    Q_PROPERTY(double visibilityThreshold MEMBER m_visibilityThreshold CONSTANT)

public:
    static constexpr double DampingRatioNoBouncy = 1.0;
    static constexpr double DampingRatioLowBouncy = 0.75;
    static constexpr double DampingRatioMediumBouncy = 0.5;
    static constexpr double StiffnessHigh = 10000.0;
    static constexpr double StiffnessMedium = 1500.0;
    static constexpr double StiffnessMediumLow = 400.0;
    static constexpr double StiffnessLow = 200.0;

    constexpr Spring() = default;
    constexpr Spring(double dampingRatio, double stiffness, double visibilityThreshold = 0.01)
        : m_dampingRatio(dampingRatio), m_stiffness(stiffness), m_visibilityThreshold(visibilityThreshold)
    {
    }

    [[nodiscard]] double dampingRatio() const { return m_dampingRatio; }
    [[nodiscard]] double stiffness() const { return m_stiffness; }
    [[nodiscard]] double visibilityThreshold() const { return m_visibilityThreshold; }

    friend bool operator==(const Spring&, const Spring&) = default;

private:
    double m_dampingRatio = DampingRatioNoBouncy;
    double m_stiffness = StiffnessMedium;
    double m_visibilityThreshold = 0.01;
};

// Position and velocity (units per second) of a spring motion.
struct SpringState {
    double value = 0.0;
    double velocity = 0.0;
};

// The closed-form motion of a spring released at `from` with `velocity` towards `to`, after
// `seconds`. Under-, critically and over-damped springs are solved exactly, so the result does
// not depend on how often it is sampled.
[[nodiscard]] SpringState springStateAt(const Spring& spec, double from, double velocity, double to, double seconds);

// True when the motion may stop at its target (see Spring).
[[nodiscard]] bool springIsAtRest(const Spring& spec, const SpringState& state, double to);

} // namespace tanvex::common::animation
