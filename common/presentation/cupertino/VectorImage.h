#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace tanvex::common::cupertino {

// One filled path of a vector image, in viewport units.
struct VectorPath {
    QPainterPath path; // non-zero (winding) fill
    QColor fill = QColor::fromRgba(0xFF000000);
    double fillAlpha = 1.0;
    double strokeAlpha = 1.0;
    double strokeWidth = 0.0;
};

// A vector image: named paths on a viewport, drawn at a default size of one dp per unit.
struct VectorImage {
    QString name;
    QSizeF defaultSize;
    QSizeF viewport;
    std::vector<VectorPath> paths;
    bool autoMirror = false;

    // Draws the image scaled into `target`; a valid `tint` replaces the fill colour of every
    // path (keeping the path's fill alpha).
    void paint(QPainter& painter, const QRectF& target, const QColor& tint = QColor()) const;
    // The image drawn into a transparent `size` x `dpr` bitmap.
    [[nodiscard]] QImage render(const QSizeF& size, const QColor& tint = QColor(), double dpr = 1.0) const;
};

} // namespace tanvex::common::cupertino
