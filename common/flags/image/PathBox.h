#pragma once

#include "common/flags/image/FlagImage.h"

#include <optional>

namespace tanvex::common::flags {

// The smallest upright rectangle holding every point a path's commands name: the end point of
// every move, line and close, both control points and the end point of every curve (also where
// the curve stays well inside them), and the whole extent of every elliptical arc. Empty for a
// path without commands.
struct PathBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    friend bool operator==(const PathBox&, const PathBox&) = default;
};
[[nodiscard]] std::optional<PathBox> pathBox(std::span<const PathNode> path);

// The start and end points that place a gradient over a path by the box rule: the middle of the
// box's top edge and the middle of its bottom edge.
struct GradientSpan {
    FlagPoint start;
    FlagPoint end;

    friend bool operator==(const GradientSpan&, const GradientSpan&) = default;
};
[[nodiscard]] GradientSpan boxRuleSpan(const PathBox& box);

} // namespace tanvex::common::flags
