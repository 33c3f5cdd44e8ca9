/*
 * Turns an image id into a picture of one icon, and icon values back into ids. requestImage()
 * reads the id with parseId() and passes the result to render(); the static functions hand
 * failures on as a Result, and requestImage() turns them into a warning and a null image. source()
 * writes the form that parseId() reads, so the two must change together. The provider keeps no
 * pictures between requests.
 */
#include "common/presentation/icons/VectorIconProvider.h"

#include "common/presentation/icons/UsedIcons.h"

#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace tanvex::common::icons {

namespace {

// The drawing's default size scaled to fit `requested` (a zero side follows the other one).
QSize pictureSize(const QSizeF& defaultSize, const QSize& requested)
{
    // An empty default size would make the divisions below divide by zero, so it gives an invalid
    // size, which render() reports as a failure.
    if (defaultSize.isEmpty()) {
        return {};
    }
    QSizeF size = defaultSize;
    const bool width = requested.width() > 0;
    const bool height = requested.height() > 0;
    if (width && height) {
        // A 21x15 drawing asked for at 40x40 becomes 40x28.57 here and 40x29 after rounding.
        size = defaultSize.scaled(QSizeF(requested), Qt::KeepAspectRatio);
    } else if (width) {
        size = defaultSize * (requested.width() / defaultSize.width());
    } else if (height) {
        size = defaultSize * (requested.height() / defaultSize.height());
    }
    // The floor of one pixel keeps a very flat or narrow drawing from rounding to an empty
    // picture.
    return QSize(std::max(1, static_cast<int>(std::lround(size.width()))),
                 std::max(1, static_cast<int>(std::lround(size.height()))));
}

} // namespace

VectorIconProvider::VectorIconProvider() : QQuickImageProvider(QQuickImageProvider::Image)
{
}

Result<VectorIconProvider::Request> VectorIconProvider::parseId(const QString& id)
{
    const qsizetype mark = id.indexOf(QLatin1Char('?'));
    // Without a "?" mark is -1, and left(-1) returns the whole text.
    const QString name = QUrl::fromPercentEncoding(id.left(mark).toUtf8());
    if (name.isEmpty()) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("No icon key in image id: ") + id);
    }
    Request request{images::ImageFromVector{name, std::nullopt}};
    if (mark >= 0) {
        const QUrlQuery query(id.mid(mark + 1));
        if (query.hasQueryItem(QStringLiteral("tint"))) {
            request.image.hex = QLatin1Char('#') + query.queryItemValue(QStringLiteral("tint"), QUrl::FullyDecoded);
            // The colour is checked here so that a bad text fails while the id is read; the parsed
            // value itself is not kept.
            if (auto color = tint(request.image); !color) {
                return failure(color.error());
            }
        }
        request.rightToLeft = query.queryItemValue(QStringLiteral("rtl")) == QLatin1String("1");
    }
    return request;
}

QString VectorIconProvider::source(const images::ImageFromVector& image, bool rightToLeft)
{
    // The key is percent-encoded, so a "?" inside it cannot be taken for the start of the query.
    QString url = QStringLiteral("image://") + Id + QLatin1Char('/') +
                  QString::fromUtf8(QUrl::toPercentEncoding(image.vectorName));
    QStringList query;
    if (image.hex) {
        // Drops the leading "#", which parseId() puts back; in a URL it would begin the fragment.
        query << QStringLiteral("tint=") + QString::fromUtf8(QUrl::toPercentEncoding(image.hex->mid(1)));
    }
    if (rightToLeft) {
        query << QStringLiteral("rtl=1");
    }
    if (!query.isEmpty()) {
        url += QLatin1Char('?') + query.join(QLatin1Char('&'));
    }
    return url;
}

Result<QImage> VectorIconProvider::render(const images::ImageFromVector& image, const QSize& requestedSize,
                                          bool rightToLeft)
{
    Result<VectorIcon> icon = vector(image);
    if (!icon) {
        return failure(icon.error());
    }
    Result<std::optional<presentation::Color>> color = tint(image);
    if (!color) {
        return failure(color.error());
    }
    const IconDrawing& drawing = (*icon)();
    const QSize pixels = pictureSize(drawing.defaultSize(), requestedSize);
    if (pixels.isEmpty()) {
        return failure(ErrorKind::Unexpected,
                       QStringLiteral("The drawing of ") + image.vectorName + QStringLiteral(" is empty"));
    }
    // An invalid QColor stands for no tint, so the drawing keeps its own colours.
    return drawing.render(pixels, *color ? (*color)->toQColor() : QColor(), rightToLeft);
}

QImage VectorIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    Result<QImage> image = [&]() -> Result<QImage> {
        Result<Request> request = parseId(id);
        if (!request) {
            return failure(request.error());
        }
        return render(request->image, requestedSize, request->rightToLeft);
    }();
    if (!image) {
        qWarning("Vector icon %s: %s", qPrintable(id), qPrintable(image.error().message));
        return {};
    }
    // Written on success only; after a failure the caller's size keeps its old value.
    if (size) {
        *size = image->size();
    }
    return *image;
}

} // namespace tanvex::common::icons
