/*
 * Rasterises an SVG resource off screen and hands it on as PNG bytes inside an ImageData. The
 * power icon is made this way at the first call, and the same object is returned afterwards.
 */
#include "app/ui/settings/platform/PlatformSettingsIcons.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace tanvex::app::ui::settings {

common::images::ImageData svgIconPicture(const QString& resource)
{
    // Drawn at four times the icons' 24 × 24, so that it stays sharp on dense screens.
    QSvgRenderer svg(resource);
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the parts the drawing leaves open must be
    // cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    // Painting has to end before the image is read for saving.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto* data = reinterpret_cast<const std::int8_t*>(png.constData());
    return common::images::ImageData(common::images::ImageBytes{{data, data + png.size()}});
}

const common::images::ImageData& PlatformSettingsIcons::powerIcon()
{
    static const common::images::ImageData icon =
        svgIconPicture(QStringLiteral(":/tanvex/settings/platform/icons/power.svg"));
    return icon;
}

} // namespace tanvex::app::ui::settings
