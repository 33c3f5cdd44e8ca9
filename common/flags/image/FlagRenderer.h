#pragma once

#include "common/flags/image/FlagImage.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace tanvex::common::flags {

// The path as Qt draws it, in viewport units, with the layer's fill rule. Open subpaths stay open
// (filling closes them); elliptical arcs become cubic curves of at most 90 degrees each, their
// radii scaled up where they are too small to reach the end point, as SVG does.
[[nodiscard]] QPainterPath toPainterPath(std::span<const PathNode> path, FillRule rule = FillRule::EvenOdd);

// Draws the image with its viewport scaled (x and y independently) onto `target` and clipped to
// it: each layer fills, then strokes, over what is already there. Fully transparent strokes are
// skipped, as they leave no mark.
void paintFlagImage(QPainter& painter, const FlagImage& image, const QRectF& target);

// The image drawn into a transparent bitmap of `pixels`.
[[nodiscard]] QImage renderFlagImage(const FlagImage& image, const QSize& pixels);

} // namespace tanvex::common::flags
