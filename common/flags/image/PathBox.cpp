/*
 * Measures a path by feeding the points of its absolute segments into a running extent, and places
 * a gradient on the resulting box. Curves contribute their control points unsolved, while an arc
 * is solved for the angles where x or y turns. Sums stay in double and are narrowed to float only
 * in the result.
 */
#include "common/flags/image/PathBox.h"

#include "common/flags/image/PathGeometry.h"

#include <cmath>
#include <numbers>

namespace tanvex::common::flags {

namespace {

// The first point sets all four edges; growing from the zero defaults instead would pull the
// origin into every box.
class Extent {
public:
    void add(const QPointF& p)
    {
        if (m_empty) {
            m_left = m_right = p.x();
            m_top = m_bottom = p.y();
            m_empty = false;
            return;
        }
        m_left = std::min(m_left, p.x());
        m_right = std::max(m_right, p.x());
        m_top = std::min(m_top, p.y());
        m_bottom = std::max(m_bottom, p.y());
    }
    [[nodiscard]] std::optional<PathBox> box() const
    {
        if (m_empty) {
            return std::nullopt;
        }
        return PathBox{static_cast<float>(m_left), static_cast<float>(m_top), static_cast<float>(m_right),
                       static_cast<float>(m_bottom)};
    }

private:
    bool m_empty = true;
    double m_left = 0;
    double m_top = 0;
    double m_right = 0;
    double m_bottom = 0;
};

// Whether the angle t lies on the arc.
bool onArc(const CentreArc& arc, double t)
{
    constexpr double Turn = 2 * std::numbers::pi;
    const double travelled = arc.delta >= 0 ? t - arc.theta1 : arc.theta1 - t;
    // Brings the angle into one turn, measured in the arc's own direction. With theta1 0 and delta
    // -π/2, t = 3π/2 travels -3π/2, which becomes π/2 and lies on the arc's end.
    const double normalised = travelled - Turn * std::floor(travelled / Turn);
    return normalised <= std::abs(arc.delta) + 1e-12;
}

// The end points of the arc and every point of it where x or y is extreme.
void addArc(Extent& extent, const PathSegment& segment)
{
    extent.add(segment.to);
    const std::optional<CentreArc> arc = centreArc(segment);
    if (!arc) {
        return;
    }
    const double c = std::cos(arc->rotation);
    const double s = std::sin(arc->rotation);
    // The angles where the derivative of x, then of y, is zero; the opposite extreme lies π
    // further. Without rotation tx is 0 and ty is π/2. atan2 also copes with a zero cosine or
    // sine.
    const double tx = std::atan2(-arc->ry * s, arc->rx * c);
    const double ty = std::atan2(arc->ry * c, arc->rx * s);
    for (double t : {tx, tx + std::numbers::pi, ty, ty + std::numbers::pi}) {
        if (onArc(*arc, t)) {
            extent.add(arc->pointAt(t));
        }
    }
}

} // namespace

std::optional<PathBox> pathBox(std::span<const PathNode> path)
{
    Extent extent;
    for (const PathSegment& segment : absoluteSegments(path)) {
        switch (segment.kind) {
        case PathSegment::Kind::Move:
        case PathSegment::Kind::Line:
        case PathSegment::Kind::Close: extent.add(segment.to); break;
        case PathSegment::Kind::Cubic:
            extent.add(segment.c1);
            extent.add(segment.c2);
            extent.add(segment.to);
            break;
        case PathSegment::Kind::Quad:
            extent.add(segment.c1);
            extent.add(segment.to);
            break;
        case PathSegment::Kind::Arc: addArc(extent, segment); break;
        }
    }
    return extent.box();
}

GradientSpan boxRuleSpan(const PathBox& box)
{
    // Added as doubles, so the sum of two large floats cannot overflow; edges 0 and 21 give 10.5.
    const float centre = static_cast<float>((static_cast<double>(box.left) + box.right) / 2);
    return GradientSpan{FlagPoint{centre, box.top}, FlagPoint{centre, box.bottom}};
}

} // namespace tanvex::common::flags
