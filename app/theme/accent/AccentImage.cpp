/*
 * Paints an image scaled into the item's box; setting a different image schedules the repaint.
 */
#include "app/theme/accent/AccentImage.h"

#include <QPainter>

namespace tanvex::app {

AccentImage::AccentImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AccentImage::setImage(const QImage& image)
{
    // The key is compared, not the pixels: a shared copy of the same image is ignored, while an
    // equal image built separately repaints.
    if (image.cacheKey() == m_image.cacheKey()) {
        return;
    }
    m_image = image;
    update();
    Q_EMIT imageChanged();
}

void AccentImage::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(target, m_image);
}

} // namespace tanvex::app
