#pragma once

#include "common/presentation/animation/CubicBezierEasing.h"

namespace tanvex::common::animation {

// A timed animation: after `delayMs` the value moves from its start to its target in
// `durationMs`, eased by `easing`.
class Tween {
    Q_GADGET
    QML_VALUE_TYPE(tween)
    Q_PROPERTY(int durationMs MEMBER m_durationMs CONSTANT)
    Q_PROPERTY(int delayMs MEMBER m_delayMs CONSTANT)
    Q_PROPERTY(tanvex::common::animation::CubicBezierEasing easing MEMBER m_easing CONSTANT)

public:
    constexpr Tween() = default;
    constexpr Tween(int durationMs, CubicBezierEasing easing, int delayMs = 0)
        : m_durationMs(durationMs), m_delayMs(delayMs), m_easing(easing)
    {
    }

    [[nodiscard]] int durationMs() const { return m_durationMs; }
    [[nodiscard]] int delayMs() const { return m_delayMs; }
    [[nodiscard]] const CubicBezierEasing& easing() const { return m_easing; }

    // The eased fraction of the way after `playTimeMs` of play time (delay included).
    [[nodiscard]] double fractionAt(qint64 playTimeMs) const
    {
        const qint64 t = playTimeMs - m_delayMs;
        if (t <= 0) {
            return 0.0;
        }
        if (m_durationMs <= 0 || t >= m_durationMs) {
            return 1.0;
        }
        return m_easing.transform(static_cast<double>(t) / m_durationMs);
    }
    [[nodiscard]] qint64 totalMs() const { return static_cast<qint64>(m_delayMs) + m_durationMs; }

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    int m_durationMs = 300;
    int m_delayMs = 0;
    CubicBezierEasing m_easing = FastOutSlowInEasing;
};

} // namespace tanvex::common::animation
