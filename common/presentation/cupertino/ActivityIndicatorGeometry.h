#pragma once

#include "common/core/result/Error.h"

#include <QRectF>

#include <vector>

namespace tanvex::common::cupertino {

// One petal to draw: rotated by `angle` degrees (clockwise, about the centre), at `alpha`.
struct Petal {
    double angle = 0.0;
    double alpha = 0.0;
    friend bool operator==(const Petal&, const Petal&) = default;
};

// The unrotated petal (pointing down from the centre) in a W x H area.
struct PetalShape {
    QRectF rect;
    double cornerRadius = 0.0;
    QPointF center;
};

// `strokeWidth` in pixels, or a NaN for the default (the smaller side divided by `count`).
[[nodiscard]] PetalShape petalShape(double width, double height, int count, double innerRadius, double strokeWidth);

// The petals of the spinner with its head at `head` (0..count). Fails as the indicator does on
// an `innerRadius` outside 0..1 (or not a number), a `count` below 1 or above 360.
[[nodiscard]] Result<std::vector<Petal>> spinnerPetals(int count, double innerRadius, double minAlpha, double head);

// The petals of the progress variant at `progress` (head used only at progress 1).
[[nodiscard]] Result<std::vector<Petal>> progressPetals(int count, double innerRadius, double minAlpha, double progress,
                                                        double head);

} // namespace tanvex::common::cupertino
