/*
 * Turns parsed path commands into absolute segments, and arc segments into centre form. The two
 * steps are separate: absoluteSegments leaves an arc in SVG's end-point form, and centreArc
 * converts one such segment when its points are needed. The first step is a single pass that reads
 * each command against the current point, the subpath's start and the previous command, so the
 * nodes must come in path order. Nothing is kept between calls.
 */
#include "common/flags/image/PathGeometry.h"

#include <cmath>
#include <numbers>

namespace tanvex::common::flags {

namespace {

QPointF point(const PathNode& node, size_t i)
{
    return {node.args[i], node.args[i + 1]};
}

bool isCubic(PathCommand c)
{
    return c == PathCommand::CurveTo || c == PathCommand::RelativeCurveTo || c == PathCommand::ReflectiveCurveTo ||
           c == PathCommand::RelativeReflectiveCurveTo;
}

bool isQuad(PathCommand c)
{
    return c == PathCommand::QuadTo || c == PathCommand::RelativeQuadTo || c == PathCommand::ReflectiveQuadTo ||
           c == PathCommand::RelativeReflectiveQuadTo;
}

// The signed turn from u to v, between -pi and pi, taken from their cross and dot products.
// Neither vector needs unit length: from (1, 0) to (0, 1) it is atan2(1, 0), a quarter turn.
double angleBetween(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

} // namespace

std::vector<PathSegment> absoluteSegments(std::span<const PathNode> path)
{
    std::vector<PathSegment> segments;
    segments.reserve(path.size());
    QPointF current;
    QPointF subpathStart;
    bool afterClose = false;
    std::optional<PathCommand> previous;
    QPointF lastControl; // the last control point of the previous curve

    for (const PathNode& node : path) {
        // Lower-case letters come after upper-case ones in ASCII, so one comparison finds the
        // relative commands. Close is 'Z' and counts as absolute, which has no effect because it
        // does not read base.
        const bool relative = static_cast<char>(node.command) >= 'a';
        const QPointF base = relative ? current : QPointF();
        const bool isMove = node.command == PathCommand::MoveTo || node.command == PathCommand::RelativeMoveTo;
        // In "M2 2 h4 v4 Z l2 0" the last line is preceded by a move from (2, 2) to (2, 2), so the
        // result can hold more segments than the path has nodes.
        if (afterClose && !isMove && node.command != PathCommand::Close) {
            segments.push_back(PathSegment{.kind = PathSegment::Kind::Move, .from = current, .to = current});
        }
        afterClose = false;

        PathSegment s;
        s.from = current;
        switch (node.command) {
        case PathCommand::MoveTo:
        case PathCommand::RelativeMoveTo:
            s.kind = PathSegment::Kind::Move;
            s.to = base + point(node, 0);
            subpathStart = s.to;
            break;
        case PathCommand::LineTo:
        case PathCommand::RelativeLineTo:
            s.kind = PathSegment::Kind::Line;
            s.to = base + point(node, 0);
            break;
        case PathCommand::HorizontalLineTo:
        case PathCommand::RelativeHorizontalLineTo:
            s.kind = PathSegment::Kind::Line;
            s.to = QPointF((relative ? current.x() : 0) + node.args[0], current.y());
            break;
        case PathCommand::VerticalLineTo:
        case PathCommand::RelativeVerticalLineTo:
            s.kind = PathSegment::Kind::Line;
            s.to = QPointF(current.x(), (relative ? current.y() : 0) + node.args[0]);
            break;
        case PathCommand::CurveTo:
        case PathCommand::RelativeCurveTo:
            s.kind = PathSegment::Kind::Cubic;
            s.c1 = base + point(node, 0);
            s.c2 = base + point(node, 2);
            s.to = base + point(node, 4);
            break;
        case PathCommand::ReflectiveCurveTo:
        case PathCommand::RelativeReflectiveCurveTo:
            s.kind = PathSegment::Kind::Cubic;
            // Mirrors the last control point in the current point: with the current point at (10,
            // 5) and the control at (8, 4), the new one is (12, 6). When the previous command is
            // not a cubic, the control point falls on the current point.
            s.c1 = previous && isCubic(*previous) ? 2 * current - lastControl : current;
            s.c2 = base + point(node, 0);
            s.to = base + point(node, 2);
            break;
        case PathCommand::QuadTo:
        case PathCommand::RelativeQuadTo:
            s.kind = PathSegment::Kind::Quad;
            s.c1 = base + point(node, 0);
            s.to = base + point(node, 2);
            break;
        case PathCommand::ReflectiveQuadTo:
        case PathCommand::RelativeReflectiveQuadTo:
            s.kind = PathSegment::Kind::Quad;
            // The mirrored point goes into lastControl below, so a run of T commands keeps
            // reflecting from one curve to the next.
            s.c1 = previous && isQuad(*previous) ? 2 * current - lastControl : current;
            s.to = base + point(node, 0);
            break;
        case PathCommand::ArcTo:
        case PathCommand::RelativeArcTo:
            s.kind = PathSegment::Kind::Arc;
            s.rx = node.args[0];
            s.ry = node.args[1];
            s.rotation = node.args[2];
            s.largeArc = node.args[3] != 0;
            s.sweep = node.args[4] != 0;
            s.to = base + point(node, 5);
            break;
        case PathCommand::Close:
            s.kind = PathSegment::Kind::Close;
            s.to = subpathStart;
            afterClose = true;
            break;
        }
        // Other segments leave the old value in place; the reflections test the previous command
        // before they read it.
        if (s.kind == PathSegment::Kind::Cubic) {
            lastControl = s.c2;
        } else if (s.kind == PathSegment::Kind::Quad) {
            lastControl = s.c1;
        }
        segments.push_back(s);
        current = s.to;
        previous = node.command;
    }
    return segments;
}

QPointF CentreArc::pointAt(double t) const
{
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const double x = rx * std::cos(t);
    const double y = ry * std::sin(t);
    return centre + QPointF(c * x - s * y, s * x + c * y);
}

// The derivative by t, not a unit vector. It points towards growing t, which is against the
// direction of travel when delta is negative.
QPointF CentreArc::derivativeAt(double t) const
{
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const double x = -rx * std::sin(t);
    const double y = ry * std::cos(t);
    return QPointF(c * x - s * y, s * x + c * y);
}

std::optional<CentreArc> centreArc(const PathSegment& arc)
{
    const QPointF p1 = arc.from;
    const QPointF p2 = arc.to;
    if (p1 == p2) {
        return std::nullopt;
    }
    double rx = std::abs(arc.rx);
    double ry = std::abs(arc.ry);
    if (rx == 0 || ry == 0) {
        return std::nullopt;
    }
    const double phi = arc.rotation * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (p1.x() - p2.x()) / 2;
    const double dy = (p1.y() - p2.y()) / 2;
    // Half the chord, from its midpoint to the start, turned into the ellipse's own axes.
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    // Above 1 the ellipse cannot span the chord. Radii of 1 with ends 6 apart give 9, so both
    // radii are multiplied by 3 and just reach.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        const double scale = std::sqrt(lambda);
        rx *= scale;
        ry *= scale;
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After scaling up, the numerator is zero except for rounding and can come out slightly
    // negative, which would make the root NaN.
    double coefficient = std::sqrt(std::max(0.0, numerator / denominator));
    // Two centres fit the ends and radii, one on either side of the chord. This sign is the only
    // place where largeArc matters.
    if (arc.largeArc == arc.sweep) {
        coefficient = -coefficient;
    }
    const double cx1 = coefficient * rx * y1 / ry;
    const double cy1 = -coefficient * ry * x1 / rx;

    CentreArc result;
    result.centre = QPointF(cosPhi * cx1 - sinPhi * cy1 + (p1.x() + p2.x()) / 2,
                            sinPhi * cx1 + cosPhi * cy1 + (p1.y() + p2.y()) / 2);
    result.rx = rx;
    result.ry = ry;
    result.rotation = phi;
    const double ux = (x1 - cx1) / rx;
    const double uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx;
    const double vy = (-y1 - cy1) / ry;
    result.theta1 = angleBetween(1, 0, ux, uy);
    double delta = angleBetween(ux, uy, vx, vy);
    // angleBetween gives at most half a turn, so the direction is set here: with sweep off, pi/2
    // becomes -3 pi/2. An exact half turn may come with either sign and gets the right one here
    // too.
    if (!arc.sweep && delta > 0) {
        delta -= 2 * std::numbers::pi;
    } else if (arc.sweep && delta < 0) {
        delta += 2 * std::numbers::pi;
    }
    result.delta = delta;
    return result;
}

} // namespace tanvex::common::flags
