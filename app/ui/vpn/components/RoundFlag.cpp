/*
 * Draws a flag cut to the item's ellipse and, in a second item, the corners outside a rounded
 * rectangle. In both, a setter that meets a changed value stores it, emits its signal and calls
 * update, which schedules a new paint. The flag is looked up from the code in paint and in hasFlag
 * alike, so there is no stored picture to keep in step with the code.
 */
#include "app/ui/vpn/components/RoundFlag.h"

#include "common/presentation/icons/FlagPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace tanvex::app::ui::vpn {

RoundFlag::RoundFlag(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundFlag::setCountryCode(const QString& code)
{
    if (m_code == code) {
        return;
    }
    m_code = code;
    Q_EMIT countryCodeChanged();
    update();
}

bool RoundFlag::hasFlag() const
{
    return common::icons::flagPainterFromCountryCode(m_code).has_value();
}

void RoundFlag::setBorderColor(const QColor& color)
{
    if (m_borderColor != color) {
        m_borderColor = color;
        Q_EMIT appearanceChanged();
        update();
    }
}

void RoundFlag::setBorderWidth(double width)
{
    // qFuzzyCompare is relative and of no use when one side is 0, the initial width; adding 1 to
    // both sides avoids that.
    if (!qFuzzyCompare(m_borderWidth + 1, width + 1)) {
        m_borderWidth = width;
        Q_EMIT appearanceChanged();
        update();
    }
}

void RoundFlag::paint(QPainter* painter)
{
    const auto flag = common::icons::flagPainterFromCountryCode(m_code);
    if (!flag) {
        return;
    }
    const QRectF box = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(box);
    painter->save();
    painter->setClipPath(circle);
    // Cover the circle: the flag's height fills it, its sides are cut.
    const QSizeF own = flag->intrinsicSize();
    // The larger ratio covers the box: a 60 x 40 flag in a 32 x 32 item gets max(0.53, 0.8) = 0.8
    // and is drawn 48 x 32, with 8 cut off at each side.
    const double scale = std::max(box.width() / own.width(), box.height() / own.height());
    const QSizeF drawn(own.width() * scale, own.height() * scale);
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    flag->paint(*painter, target);
    // Lifts the clip before the ring is drawn, so that it does not cut the ring's outer edge.
    painter->restore();
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        // A pen is centred on its line, so the ellipse moves in by half the width and the whole
        // ring stays inside the item.
        const double inset = m_borderWidth / 2;
        painter->setPen(QPen(m_borderColor, m_borderWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    }
}

CornerMask::CornerMask(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CornerMask::setRadius(double radius)
{
    if (!qFuzzyCompare(m_radius + 1, radius + 1)) {
        m_radius = radius;
        Q_EMIT appearanceChanged();
        update();
    }
}

void CornerMask::setColor(const QColor& color)
{
    if (m_color != color) {
        m_color = color;
        Q_EMIT appearanceChanged();
        update();
    }
}

void CornerMask::paint(QPainter* painter)
{
    if (m_radius <= 0 || m_color.alpha() == 0) {
        return;
    }
    const QRectF box = boundingRect();
    // Limits the radius to half the shorter side: 20 in a box 30 high becomes 15.
    const double r = std::min(m_radius, std::min(box.width(), box.height()) / 2);
    QPainterPath outside;
    outside.addRect(box);
    QPainterPath inside;
    inside.addRoundedRect(box, r, r);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outside.subtracted(inside), m_color);
}

} // namespace tanvex::app::ui::vpn
