#include "common/presentation/uikit/BackgroundPainter.h"

#include <QPen>

namespace tanvex::common::uikit {

void drawBackground(QPainter& painter, const BackGroundScope& scope)
{
    const QRectF area(QPointF(0, 0), scope.size());
    const double radius = scope.dpToPx(scope.cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double opacity = painter.opacity();
    if (scope.fillBrush) {
        painter.setOpacity(opacity * std::clamp(scope.fillAlpha, 0.0F, 1.0F));
        painter.setPen(Qt::NoPen);
        painter.setBrush(scope.fillBrush->brush(scope.size()));
        if (scope.cornerRadius == 0.0) {
            painter.drawRect(area);
        } else {
            painter.drawRoundedRect(area, radius, radius);
        }
    }
    if (scope.borderBrush && scope.borderWidth > 0.0) {
        const double s = scope.dpToPx(scope.borderWidth);
        painter.setOpacity(opacity * std::clamp(scope.borderAlpha, 0.0F, 1.0F));
        QPen pen(scope.borderBrush->brush(scope.size()), s);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        if (scope.borderPathEffect) {
            pen.setDashPattern(*scope.borderPathEffect);
        }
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

namespace {

BrushContainer gradientOf(const QVariantList& colors)
{
    std::vector<QColor> list;
    for (const QVariant& c : colors) {
        list.push_back(c.value<QColor>());
    }
    return BrushContainer::horizontalGradient(0, std::nullopt, [list] { return list; });
}

} // namespace

AppBackground::AppBackground(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

BackGroundScope AppBackground::scope() const
{
    BackGroundScope s(Density{}, size());
    if (m_fillGradient.size() > 1) {
        s.fillBrush = gradientOf(m_fillGradient);
    } else if (m_fillColor.isValid()) {
        s.setFillColor(m_fillColor);
    }
    s.fillAlpha = static_cast<float>(m_fillAlpha);
    s.cornerRadius = m_circle ? s.circleRadius : m_cornerRadius;
    if (m_borderGradient.size() > 1) {
        s.borderBrush = gradientOf(m_borderGradient);
    } else if (m_borderColor.isValid()) {
        s.setBorderColor(m_borderColor);
    }
    s.borderWidth = m_borderWidth;
    s.borderAlpha = static_cast<float>(m_borderAlpha);
    return s;
}

void AppBackground::paint(QPainter* painter)
{
    drawBackground(*painter, scope());
}

} // namespace tanvex::common::uikit
