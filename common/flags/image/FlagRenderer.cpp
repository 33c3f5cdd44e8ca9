#include "common/flags/image/FlagRenderer.h"

#include "common/flags/image/PathGeometry.h"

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
    for (const GradientStop& stop : gradient.stops) {
        linear.setColorAt(stop.offset, withAlpha(stop.color, alpha));
    }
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
        painter.strokePath(path, pen);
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
