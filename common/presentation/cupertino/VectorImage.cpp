/*
 * Fills a list of paths scaled from viewport units to a target rectangle, either on a given
 * painter or, through render(), in a new bitmap.
 */
#include "common/presentation/cupertino/VectorImage.h"

#include <QPainter>

namespace tanvex::common::cupertino {

void VectorImage::paint(QPainter& painter, const QRectF& target, const QColor& tint) const
{
    // Also keeps the scale below from dividing by zero.
    if (viewport.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    // The axes scale separately, so a target of other proportions stretches the image.
    painter.scale(target.width() / viewport.width(), target.height() / viewport.height());
    painter.setPen(Qt::NoPen);
    for (const VectorPath& p : paths) {
        QColor c = tint.isValid() ? tint : p.fill;
        // Alphas multiply: a tint at 0.5 on a path at 0.5 gives 0.25.
        c.setAlphaF(static_cast<float>(c.alphaF() * p.fillAlpha));
        if (c.alpha() == 0) {
            continue;
        }
        QPainterPath path = p.path;
        // A QPainterPath defaults to odd-even filling, hence the copy.
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, c);
    }
    painter.restore();
}

QImage VectorImage::render(const QSizeF& size, const QColor& tint, double dpr) const
{
    QImage img((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so paint() can work in logical units: 24 x 24 at 2 is a 48 x 48 bitmap.
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paint(p, QRectF(QPointF(0, 0), size), tint);
    return img;
}

} // namespace tanvex::common::cupertino
