#include "common/presentation/uikit/ShadowPainter.h"

#include "common/presentation/theme/AppColors.h"
#include "common/presentation/uikit/GaussianBlur.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace tanvex::common::uikit {

ShadowPainter::ShadowPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_color(presentation::AppColors::Default.accent1.toQColor())
{
    setAntialiasing(true);
}

void ShadowPainter::changedNow()
{
    Q_EMIT changed();
    update();
}

void ShadowPainter::setCornerRadius(double r)
{
    if (r != m_cornerRadius) {
        m_cornerRadius = r;
        changedNow();
    }
}

void ShadowPainter::setColor(const QColor& c)
{
    if (c != m_color) {
        m_color = c;
        changedNow();
    }
}

void ShadowPainter::setBlurRadius(double r)
{
    if (r != m_blurRadius) {
        m_blurRadius = r;
        changedNow();
    }
}

void ShadowPainter::setAlpha(double a)
{
    if (a != m_alpha) {
        m_alpha = a;
        changedNow();
    }
}

void ShadowPainter::setOffset(QPointF o)
{
    if (o != m_offset) {
        m_offset = o;
        changedNow();
    }
}

double ShadowPainter::extent() const
{
    return std::ceil(3.0 * std::max(0.0, m_blurRadius) * 0.5) +
           std::max(std::abs(m_offset.x()), std::abs(m_offset.y()));
}

QImage ShadowPainter::render(QSizeF size, double scale) const
{
    const double e = extent();
    QImage image((QSizeF(size.width() + 2 * e, size.height() + 2 * e) * scale).toSize(), QImage::Format_ARGB32);
    image.fill(QColor(m_color.red(), m_color.green(), m_color.blue(), 0));
    if (size.isEmpty()) {
        return image;
    }
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(m_color.red(), m_color.green(), m_color.blue()));
        p.drawRoundedRect(QRectF(QPointF(e, e) + m_offset, size), m_cornerRadius, m_cornerRadius);
    }
    gaussianBlurAlpha(image, m_blurRadius * 0.5 * scale);
    return image;
}

void ShadowPainter::paint(QPainter* painter)
{
    const double e = extent();
    const QSizeF caster(width() - 2 * e, height() - 2 * e);
    if (caster.width() <= 0 || caster.height() <= 0) {
        return;
    }
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->setOpacity(std::clamp(m_alpha, 0.0, 1.0));
    painter->drawImage(boundingRect(), render(caster, dpr));
}

} // namespace tanvex::common::uikit
