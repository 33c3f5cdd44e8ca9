/*
 * Paints the background of a grouped row: card, divider lines and row colour, in that order, so
 * that later layers cover earlier ones. The item's paint method turns its height into the row's
 * rectangle and hands it with the stored properties to the static paintRow, which can also be used
 * with another painter. Card fill, clip and row colour share one outline from cardShape, so their
 * corners match.
 */
#include "app/ui/account/account/components/ItemOptionBackground.h"

#include <QPainterPath>
#include <QPen>

namespace tanvex::app::ui::account {

namespace {

void drawLine(QPainter& painter, const QRectF& element, double y, const QColor& color, double stroke)
{
    // The stroke check matters because a QPen of width 0 is cosmetic and would still draw a
    // one-pixel line.
    if (!color.isValid() || stroke <= 0) {
        return;
    }
    QPen pen(color, stroke);
    // QPen's default square cap would lengthen the line by half a stroke past both ends of the
    // element.
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    // Keeps the divider's edges hard; paintRow has antialiasing on for the rounded card, and the
    // restore below brings it back.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.drawLine(QPointF(element.left(), y), QPointF(element.right(), y));
    painter.restore();
}

} // namespace

void drawTopLine(QPainter& painter, const QRectF& element, const QColor& color, double stroke)
{
    // A pen is centred on its line, so half a stroke up puts the band just outside: with top 40
    // and stroke 1 the line runs at 39.5 and fills pixel row 39.
    drawLine(painter, element, element.top() - stroke / 2, color, stroke);
}

void drawBottomLine(QPainter& painter, const QRectF& element, const QColor& color, double stroke)
{
    drawLine(painter, element, element.bottom() - stroke / 2, color, stroke);
}

OptionRowPainter::OptionRowPainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Walks the outline clockwise from the left edge. Qt measures arc angles counter-clockwise from
// three o'clock, hence the -90 sweeps. With a radius of 0 the straight lines meet in the corner
// itself and the arc is skipped.
QPainterPath OptionRowPainter::cardShape(const QRectF& element, bool isFirst, bool isLast)
{
    const double top = isFirst ? OptionCornerRadius : 0.0;
    const double bottom = isLast ? OptionCornerRadius : 0.0;
    const QRectF r = element;
    QPainterPath path;
    path.moveTo(r.left(), r.top() + top);
    if (top > 0) {
        path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
    }
    path.lineTo(r.right() - top, r.top());
    if (top > 0) {
        path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
    }
    path.lineTo(r.right(), r.bottom() - bottom);
    if (bottom > 0) {
        path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    }
    path.lineTo(r.left() + bottom, r.bottom());
    if (bottom > 0) {
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    }
    path.closeSubpath();
    return path;
}

void OptionRowPainter::paintRow(QPainter& painter, const QRectF& element, bool isFirst, bool isLast, bool wide,
                                const QColor& surfaceColor, const QColor& dividerColor, const QColor& rowColor,
                                double lineWidth, bool bottomLine)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (wide && surfaceColor.isValid() && surfaceColor.alpha() > 0) {
        painter.fillPath(cardShape(element, isFirst, isLast), surfaceColor);
    }
    if (!wide && isFirst) {
        drawTopLine(painter, element, dividerColor, lineWidth);
    }
    if (!wide && isLast) {
        drawBottomLine(painter, element, dividerColor, lineWidth);
    }
    if (!isLast) {
        drawBottomLine(painter, element, dividerColor, lineWidth);
    }
    if (bottomLine) {
        painter.save();
        // The line is straight across the full width, so on a last row its ends would stick out
        // past the rounded corners. The inner save and restore keep this clip away from the row
        // colour.
        if (wide) {
            painter.setClipPath(cardShape(element, isFirst, isLast));
        }
        drawBottomLine(painter, element, dividerColor, lineWidth);
        painter.restore();
    }
    if (rowColor.isValid() && rowColor.alpha() > 0) {
        if (wide) {
            painter.fillPath(cardShape(element, isFirst, isLast), rowColor);
        } else {
            painter.fillRect(element, rowColor);
        }
    }
    painter.restore();
}

void OptionRowPainter::paint(QPainter* painter)
{
    // Leaves one line width free at the top for the line above the row: an item 57 high with
    // lineWidth 1 gives a row from y 1 to 57, and its top line fills 0 to 1.
    const QRectF element(0, m_lineWidth, width(), height() - m_lineWidth);
    paintRow(*painter, element, m_isFirst, m_isLast, m_wide, m_surfaceColor, m_dividerColor, m_rowColor,
             m_lineWidth, m_bottomLine);
}

} // namespace tanvex::app::ui::account
