#include "common/presentation/uikit/BackgroundPainter.h"

#include <QPen>

namespace tanvex::common::uikit {

void drawBackground(QPainter& painter, const BackGroundScope& scope)
{
    const QRectF area(QPointF(0, 0), scope.size());
    const double radius = scope.dpToPx(scope.cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (scope.fillBrush) {
        QColor c = *scope.fillBrush;
        c.setAlphaF(static_cast<float>(std::clamp(c.alphaF() * scope.fillAlpha, 0.0F, 1.0F)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        if (scope.cornerRadius == 0.0) {
            painter.drawRect(area);
        } else {
            painter.drawRoundedRect(area, radius, radius);
        }
    }
    if (scope.borderBrush && scope.borderWidth > 0.0) {
        const double s = scope.dpToPx(scope.borderWidth);
        QColor c = *scope.borderBrush;
        c.setAlphaF(static_cast<float>(std::clamp(c.alphaF() * scope.borderAlpha, 0.0F, 1.0F)));
        QPen pen(c, s);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (scope.cornerRadius != 0.0) {
            painter.drawRoundedRect(area.adjusted(s / 2, s / 2, -s / 2, -s / 2), radius, radius);
        } else {
            painter.drawRect(area);
        }
    }
    painter.restore();
}

AppBackground::AppBackground(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

BackGroundScope AppBackground::scope() const
{
    BackGroundScope s(Density{}, size());
    if (m_fillColor.isValid()) {
        s.setFillColor(m_fillColor);
    }
    s.fillAlpha = static_cast<float>(m_fillAlpha);
    s.cornerRadius = m_circle ? s.circleRadius : m_cornerRadius;
    if (m_borderColor.isValid()) {
        s.borderBrush = m_borderColor;
    }
    s.borderWidth = m_borderWidth;
    s.borderAlpha = static_cast<float>(m_borderAlpha);
    return s;
}

void AppBackground::paint(QPainter* painter) { drawBackground(*painter, scope()); }

} // namespace tanvex::common::uikit
