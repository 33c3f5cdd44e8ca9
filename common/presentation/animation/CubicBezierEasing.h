#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::animation {

// An easing curve: the cubic Bézier from (0, 0) to (1, 1) through two control points, read as
// "fraction of the time" -> "fraction of the way".
class CubicBezierEasing {
    Q_GADGET
    QML_VALUE_TYPE(cubicBezierEasing)
    Q_PROPERTY(double x1 MEMBER m_x1 CONSTANT)
    Q_PROPERTY(double y1 MEMBER m_y1 CONSTANT)
    Q_PROPERTY(double x2 MEMBER m_x2 CONSTANT)
    Q_PROPERTY(double y2 MEMBER m_y2 CONSTANT)

public:
    constexpr CubicBezierEasing() = default; // linear
    constexpr CubicBezierEasing(double x1, double y1, double x2, double y2) : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}

    // The eased fraction for a time fraction; 0 and 1 map to themselves, other values outside
    // [0, 1] are clamped.
    Q_INVOKABLE double transform(double fraction) const;

    [[nodiscard]] double x1() const { return m_x1; }
    [[nodiscard]] double y1() const { return m_y1; }
    [[nodiscard]] double x2() const { return m_x2; }
    [[nodiscard]] double y2() const { return m_y2; }

    friend bool operator==(const CubicBezierEasing&, const CubicBezierEasing&) = default;

private:
    double m_x1 = 0.0;
    double m_y1 = 0.0;
    double m_x2 = 1.0;
    double m_y2 = 1.0;
};

// The toolkit's standard curves.
inline constexpr CubicBezierEasing LinearEasing{0.0, 0.0, 1.0, 1.0};
inline constexpr CubicBezierEasing FastOutSlowInEasing{0.4, 0.0, 0.2, 1.0};

} // namespace tanvex::common::animation
