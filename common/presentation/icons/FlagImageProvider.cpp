/*
 * Serves flag pictures to QML under image URLs and builds those URLs from country codes. Both
 * directions use the same flag lookup, so a code without a flag yields an empty URL on one side
 * and a null image on the other.
 */
#include "common/presentation/icons/FlagImageProvider.h"

#include "common/presentation/icons/FlagPainter.h"

#include <QUrl>

#include <cmath>

namespace tanvex::common::icons {

namespace {

// The requested size; a side left at zero follows the other in the flag's proportions.
QSize pictureSize(const QSizeF& defaultSize, const QSize& requested)
{
    // An unset QSize has sides of -1, so negative counts as unset too.
    const bool width = requested.width() > 0;
    const bool height = requested.height() > 0;
    QSizeF size = defaultSize;
    if (width && height) {
        return requested;
    }
    if (width) {
        // The division is in floating point: for a 21 × 15 flag, a request of width 42 alone gives
        // factor 2 and 42 × 30.
        size = defaultSize * (requested.width() / defaultSize.width());
    } else if (height) {
        size = defaultSize * (requested.height() / defaultSize.height());
    }
    return QSize(std::max(1, static_cast<int>(std::lround(size.width()))),
                 std::max(1, static_cast<int>(std::lround(size.height()))));
}

} // namespace

FlagImageProvider::FlagImageProvider() : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage FlagImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Undoes the percent-encoding applied in Flags::source.
    const QString code = QUrl::fromPercentEncoding(id.toUtf8());
    const std::optional<FlagPainter> painter = flagPainterFromCountryCode(code);
    if (!painter) {
        qWarning("Flag image %s: no flag for this code", qPrintable(id));
        return {};
    }
    const QImage image = painter->render(pictureSize(painter->intrinsicSize(), requestedSize));
    if (size) {
        *size = image.size();
    }
    return image;
}

QString Flags::source(const QString& code)
{
    if (!flagPainterFromCountryCode(code)) {
        return {};
    }
    return QStringLiteral("image://") + FlagImageProvider::Id + QLatin1Char('/') +
           QString::fromUtf8(QUrl::toPercentEncoding(code));
}

} // namespace tanvex::common::icons
