#include "common/flags/image/FlagRenderer.h"

#include "common/flags/image/PathGeometry.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <numbers>

namespace tanvex::common::flags {

namespace {

// An arc as cubic curves of at most a quarter turn each.
void appendArc(QPainterPath& out, const PathSegment& segment)
{
    const std::optional<CentreArc> arc = centreArc(segment);
    if (!arc) {
        if (segment.from != segment.to) {
            out.lineTo(segment.to); // a zero radius makes the arc a straight line
        }
        return;
    }
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(arc->delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = arc->delta / pieces;
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    double t = arc->theta1;
    QPointF from = segment.from;
    for (int i = 0; i < pieces; ++i) {
        const double next = t + step;
        const QPointF to = i + 1 == pieces ? segment.to : arc->pointAt(next);
        out.cubicTo(from + handle * arc->derivativeAt(t), to - handle * arc->derivativeAt(next), to);
        from = to;
        t = next;
    }
}

QColor withAlpha(QRgb argb, float alpha)
{
    QColor color = QColor::fromRgba(argb);
    color.setAlphaF(std::clamp(color.alphaF() * alpha, 0.0f, 1.0f));
    return color;
}

QBrush qtBrush(const FlagBrush& brush, float alpha)
{
    if (const auto* solid = std::get_if<SolidBrush>(&brush)) {
        return QBrush(withAlpha(solid->color, alpha));
    }
    const auto& gradient = std::get<LinearGradientBrush>(brush);
    QLinearGradient linear(QPointF(gradient.start.x, gradient.start.y), QPointF(gradient.end.x, gradient.end.y));
    linear.setSpread(QGradient::PadSpread); // clamp
    // The stops in the order the image gives them. A position below the one before it is raised to
    // that one (stops 0, 1, 0, 1 are drawn as 0, 1, 1, 1). Qt keeps one colour per position, so the
    // earlier stops of a run at one position are set a hair before it: the colour runs up to the
    // first of them and holds the last beyond it.
    std::vector<double> positions;
    positions.reserve(gradient.stops.size());
    for (const GradientStop& stop : gradient.stops) {
        const double position = std::clamp(static_cast<double>(stop.offset), 0.0, 1.0);
        positions.push_back(positions.empty() ? position : std::max(positions.back(), position));
    }
    constexpr double Hair = 1e-6;
    for (size_t i = positions.size(); i-- > 1;) {
        positions[i - 1] = std::min(positions[i - 1], positions[i] - Hair);
    }
    if (!positions.empty()) {
        positions.front() = std::max(positions.front(), 0.0);
    }
    for (size_t i = 1; i < positions.size(); ++i) {
        positions[i] = std::max(positions[i], positions[i - 1] + Hair); // a run at 0 spreads upwards
    }
    QGradientStops stops;
    stops.reserve(static_cast<qsizetype>(gradient.stops.size()));
    for (size_t i = 0; i < gradient.stops.size(); ++i) {
        stops.append({std::clamp(positions[i], 0.0, 1.0), withAlpha(gradient.stops[i].color, alpha)});
    }
    linear.setStops(stops);
    return QBrush(linear);
}

bool paintsNothing(const FlagBrush& brush, float alpha)
{
    if (alpha <= 0) {
        return true;
    }
    if (const auto* solid = std::get_if<SolidBrush>(&brush)) {
        return qAlpha(solid->color) == 0;
    }
    const auto& stops = std::get<LinearGradientBrush>(brush).stops;
    return std::ranges::all_of(stops, [](const GradientStop& stop) { return qAlpha(stop.color) == 0; });
}

Qt::PenCapStyle qtCap(StrokeCap cap)
{
    switch (cap) {
    case StrokeCap::Butt: return Qt::FlatCap;
    case StrokeCap::Round: return Qt::RoundCap;
    case StrokeCap::Square: return Qt::SquareCap;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle qtJoin(StrokeJoin join)
{
    switch (join) {
    case StrokeJoin::Miter: return Qt::SvgMiterJoin; // bevelled past the limit, as SVG does (Qt's own miter is cut off)
    case StrokeJoin::Round: return Qt::RoundJoin;
    case StrokeJoin::Bevel: return Qt::BevelJoin;
    }
    return Qt::SvgMiterJoin;
}

// The path with its curves as short straight pieces, at most about a pixel long on the device.
// Qt's stroker offsets a curve that is small against the pen as a thin ring instead of the disc
// that SVG strokes (every point within half the width of the path); straight pieces are offset
// exactly. A piece that ends where its subpath began still closes it, as before.
QPainterPath flattenedForStroke(const QPainterPath& path, double pixelsPerUnit)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            out.moveTo(e);
            current = e;
        } else if (e.isLineTo()) {
            out.lineTo(e);
            current = e;
        } else if (e.isCurveTo()) {
            const QPointF c1 = e;
            const QPointF c2 = path.elementAt(i + 1);
            const QPointF to = path.elementAt(i + 2);
            i += 2;
            const double hull = QLineF(current, c1).length() + QLineF(c1, c2).length() + QLineF(c2, to).length();
            const int pieces = std::clamp(static_cast<int>(std::ceil(hull * pixelsPerUnit)), 8, 512);
            for (int k = 1; k < pieces; ++k) {
                const double t = static_cast<double>(k) / pieces;
                const double u = 1 - t;
                out.lineTo(u * u * u * current + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * to);
            }
            out.lineTo(to);
            current = to;
        }
    }
    return out;
}

void paintLayer(QPainter& painter, const FlagLayer& layer)
{
    const bool fill = !paintsNothing(layer.fill, layer.fillAlpha);
    const bool stroke = layer.strokeWidth > 0 && !paintsNothing(layer.stroke, layer.strokeAlpha);
    if (!fill && !stroke) {
        return;
    }
    const QPainterPath path = toPainterPath(layer.path, layer.fillRule);
    if (fill) {
        painter.fillPath(path, qtBrush(layer.fill, layer.fillAlpha));
    }
    if (stroke) {
        QPen pen(qtBrush(layer.stroke, layer.strokeAlpha), layer.strokeWidth, Qt::SolidLine, qtCap(layer.strokeCap),
                 qtJoin(layer.strokeJoin));
        // With the SVG miter join Qt takes the limit in SVG's unit (the tests pin it on a corner).
        pen.setMiterLimit(layer.miterLimit);
        const QTransform& device = painter.combinedTransform();
        const double pixelsPerUnit =
            std::max(std::hypot(device.m11(), device.m12()), std::hypot(device.m21(), device.m22()));
        painter.strokePath(flattenedForStroke(path, pixelsPerUnit), pen);
    }
}

} // namespace

QPainterPath toPainterPath(std::span<const PathNode> path, FillRule rule)
{
    QPainterPath out;
    out.setFillRule(rule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const PathSegment& segment : absoluteSegments(path)) {
        switch (segment.kind) {
        case PathSegment::Kind::Move: out.moveTo(segment.to); break;
        case PathSegment::Kind::Line: out.lineTo(segment.to); break;
        case PathSegment::Kind::Cubic: out.cubicTo(segment.c1, segment.c2, segment.to); break;
        case PathSegment::Kind::Quad: out.quadTo(segment.c1, segment.to); break;
        case PathSegment::Kind::Arc: appendArc(out, segment); break;
        case PathSegment::Kind::Close: out.closeSubpath(); break;
        }
    }
    return out;
}

void paintFlagImage(QPainter& painter, const FlagImage& image, const QRectF& target)
{
    if (image.viewport.isEmpty() || target.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / image.viewport.width(), target.height() / image.viewport.height());
    for (const FlagNode& node : image.content) {
        if (const auto* layer = std::get_if<FlagLayer>(&node)) {
            paintLayer(painter, *layer);
        } else {
            for (const FlagLayer& inner : std::get<FlagGroup>(node).layers) {
                paintLayer(painter, inner);
            }
        }
    }
    painter.restore();
}

QImage renderFlagImage(const FlagImage& image, const QSize& pixels)
{
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    paintFlagImage(painter, image, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return bitmap;
}

} // namespace tanvex::common::flags
