#pragma once

#include "common/presentation/theme/Color.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <variant>
#include <vector>

namespace tanvex::common::presentation {

// A brush: one colour, or a linear gradient that spreads its colours evenly from the left
// (horizontal) or top (vertical) edge to the other one and repeats the end colours beyond.
struct SolidColor {
    Color color;
    friend bool operator==(const SolidColor&, const SolidColor&) = default;
};
struct LinearGradient {
    enum class Direction { Horizontal, Vertical };
    std::vector<Color> colors;
    Direction direction = Direction::Horizontal;
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};
using Brush = std::variant<SolidColor, LinearGradient>;

[[nodiscard]] inline Brush horizontalGradient(std::vector<Color> colors)
{
    return LinearGradient{std::move(colors), LinearGradient::Direction::Horizontal};
}
[[nodiscard]] inline Brush verticalGradient(std::vector<Color> colors)
{
    return LinearGradient{std::move(colors), LinearGradient::Direction::Vertical};
}

// A brush for QML: `colors` (one for a solid brush) and whether it is a gradient running
// vertically. Draw it with a Rectangle's color or a Gradient of these stops.
class BrushValue {
    Q_GADGET
    QML_VALUE_TYPE(brushValue)
    Q_PROPERTY(bool gradient READ isGradient CONSTANT)
    Q_PROPERTY(bool vertical READ isVertical CONSTANT)
    Q_PROPERTY(QVariantList colors READ colors CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)

public:
    BrushValue() = default;
    explicit BrushValue(Brush brush) : m_brush(std::move(brush)) {}

    [[nodiscard]] const Brush& brush() const { return m_brush; }
    [[nodiscard]] bool isGradient() const { return std::holds_alternative<LinearGradient>(m_brush); }
    [[nodiscard]] bool isVertical() const;
    [[nodiscard]] QVariantList colors() const;
    // The solid colour, or the first colour of a gradient.
    [[nodiscard]] QColor color() const;

    friend bool operator==(const BrushValue&, const BrushValue&) = default;

private:
    Brush m_brush = SolidColor{};
};

} // namespace tanvex::common::presentation
