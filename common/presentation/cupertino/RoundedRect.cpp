/*
 * Fills an outline whose four corners have separate radii. A setter that changes a value emits
 * changed() and schedules a repaint, and paint() then builds the path afresh from the stored
 * radii.
 */
#include "common/presentation/cupertino/RoundedRect.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tanvex::common::cupertino {

RoundedRect::RoundedRect(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedRect::setColor(const QColor& c)
{
    if (c == m_color) {
        return;
    }
    m_color = c;
    Q_EMIT changed();
    update();
}

// `corner` runs clockwise from the top left (0) to the bottom left (3), the order in which shape()
// reads the radii. It is not range checked.
void RoundedRect::setRadius(int corner, double r)
{
    if (m_radii[static_cast<std::size_t>(corner)] == r) {
        return;
    }
    m_radii[static_cast<std::size_t>(corner)] = r;
    Q_EMIT changed();
    update();
}

QPainterPath RoundedRect::shape(const QRectF& rect, const std::array<double, 4>& radii)
{
    // Keeps neighbouring arcs from overlapping: in a 40 x 20 rectangle the limit is 10, so a
    // radius of 16 is drawn as 10 while the stored value stays 16.
    const double limit = std::min(rect.width(), rect.height()) / 2.0;
    auto r = [&](std::size_t i) { return std::clamp(radii[i], 0.0, limit); };
    const double tl = r(0), tr = r(1), br = r(2), bl = r(3);
    QPainterPath p;
    p.moveTo(rect.left() + tl, rect.top());
    p.lineTo(rect.right() - tr, rect.top());
    // arcTo takes the box of the whole circle and counts angles anticlockwise from three o'clock,
    // so 90 with a sweep of -90 runs clockwise from the top edge to the right one. With radius 0
    // the corner stays sharp.
    p.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(rect.right(), rect.bottom() - br);
    p.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(rect.left() + bl, rect.bottom());
    p.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(rect.left(), rect.top() + tl);
    p.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

void RoundedRect::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape(boundingRect(), m_radii), m_color);
}

} // namespace tanvex::common::cupertino
