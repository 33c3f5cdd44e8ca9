/*
 * Paints an icon from one of three sources: a kit drawing, a flag or an SVG file. The constructors
 * set at most one source, and a failed SVG load leaves none, which isValid() reports. render()
 * goes through paint(), which handles mirroring and tint and leaves the picture itself to
 * paintUntinted().
 */
#include "common/presentation/icons/IconDrawing.h"

#include "common/flags/image/FlagRenderer.h"
#include "common/presentation/cupertino/VectorImage.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace tanvex::common::icons {

// Keeps a pointer to the image, which must outlive this object.
IconDrawing::IconDrawing(const cupertino::VectorImage& image)
    : m_name(image.name),
      m_defaultSize(image.defaultSize),
      m_viewport(image.viewport),
      m_autoMirror(image.autoMirror),
      m_vector(&image)
{
}

IconDrawing::IconDrawing(const flags::FlagImage& image)
    : m_name(image.name),
      m_defaultSize(image.defaultSize),
      m_viewport(image.viewport),
      m_autoMirror(image.autoMirror),
      m_flag(&image)
{
}

IconDrawing::IconDrawing(QString name, const QString& svgPath, bool autoMirror)
    : m_name(std::move(name)), m_autoMirror(autoMirror)
{
    QFile file(svgPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Icon drawing %s: cannot read %s", qPrintable(m_name), qPrintable(svgPath));
        // Returning early leaves m_svg null, so the object exists but draws nothing and its sizes
        // stay unset.
        return;
    }
    auto svg = std::make_unique<QSvgRenderer>(file.readAll());
    if (!svg->isValid()) {
        qWarning("Icon drawing %s: %s is not a valid SVG file", qPrintable(m_name), qPrintable(svgPath));
        return;
    }
    m_defaultSize = QSizeF(svg->defaultSize());
    m_viewport = svg->viewBoxF().size();
    m_svg = std::move(svg);
}

// Defined here because the header only forward-declares QSvgRenderer, and unique_ptr needs the
// full type to delete it.
IconDrawing::~IconDrawing() = default;

bool IconDrawing::isValid() const
{
    return m_vector != nullptr || m_flag != nullptr || m_svg != nullptr;
}

void IconDrawing::paintUntinted(QPainter& painter, const QRectF& target) const
{
    if (m_vector) {
        m_vector->paint(painter, target);
    } else if (m_flag) {
        flags::paintFlagImage(painter, *m_flag, target);
    } else if (m_svg) {
        // Threads painting the same SVG drawing take turns with its renderer.
        std::lock_guard guard(m_svgLock);
        painter.save();
        painter.setClipRect(target, Qt::IntersectClip);
        m_svg->render(&painter, target);
        painter.restore();
    }
}

void IconDrawing::paint(QPainter& painter, const QRectF& target, const QColor& tint, bool rightToLeft) const
{
    if (!isValid() || target.isEmpty()) {
        return;
    }
    painter.save();
    if (rightToLeft && m_autoMirror) {
        // Maps x to left + right - x, so a target from 10 to 30 turns 10 into 30 and stays in
        // place.
        painter.translate(target.left() + target.right(), 0);
        painter.scale(-1, 1);
    }
    if (!tint.isValid()) {
        paintUntinted(painter, target);
    } else {
        // Tinting needs a layer of its own, or source-in would also colour what lies below.
        const QRect pixels = painter.deviceTransform().mapRect(target).toAlignedRect();
        // The layer is sized in device pixels to keep the icon sharp: a 24 × 24 target under a
        // scale of 2 gets 48 × 48.
        QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            // The inner block ends this painter before the layer is drawn below.
            QPainter p(&layer);
            paintUntinted(p, QRectF(QPointF(0, 0), QSizeF(pixels.size())));
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(layer.rect(), tint);
        }
        painter.drawImage(target, layer);
    }
    painter.restore();
}

QImage IconDrawing::render(const QSize& pixels, const QColor& tint, bool rightToLeft) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), tint, rightToLeft);
    return image;
}

} // namespace tanvex::common::icons
