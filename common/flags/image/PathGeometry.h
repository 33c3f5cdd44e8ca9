#pragma once

#include "common/flags/image/PathData.h"

#include <QPointF>

#include <optional>
#include <span>
#include <vector>

namespace tanvex::common::flags {

// Path data resolved to absolute segments, as both the box rule and the renderer read it.
struct PathSegment {
    enum class Kind : quint8 { Move, Line, Cubic, Quad, Arc, Close };
    Kind kind = Kind::Move;
    QPointF from; // the current point before the segment
    QPointF c1; // cubic and quadratic control point (the only one of a quadratic curve)
    QPointF c2; // second cubic control point
    QPointF to; // end point; for a close, the start of the subpath
    // Arcs as written (SVG's end-point form).
    double rx = 0;
    double ry = 0;
    double rotation = 0; // degrees
    bool largeArc = false;
    bool sweep = false;
};

// Relative commands resolved from the current point, horizontal and vertical lines made lines,
// smooth curves given their reflected control point. After a close the current point is the
// subpath's start, and a drawing command that follows starts a new subpath there (an explicit
// move segment).
[[nodiscard]] std::vector<PathSegment> absoluteSegments(std::span<const PathNode> path);

// An elliptical arc in centre form: the points centre + R(rotation)·(rx cos t, ry sin t) for t
// from theta1 to theta1 + delta (radians; positive delta turns from +x towards +y, clockwise on
// screen).
struct CentreArc {
    QPointF centre;
    double rx = 0;
    double ry = 0;
    double rotation = 0; // radians
    double theta1 = 0;
    double delta = 0;

    [[nodiscard]] QPointF pointAt(double t) const;
    [[nodiscard]] QPointF derivativeAt(double t) const;
};

// SVG's conversion of an arc segment: radii made positive and scaled up when too small to reach
// the end point. Nothing when the segment is no arc: its end is its start (nothing is drawn) or a
// radius is zero (a straight line is drawn).
[[nodiscard]] std::optional<CentreArc> centreArc(const PathSegment& arc);

} // namespace tanvex::common::flags
