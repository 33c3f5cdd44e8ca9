#include "app/images/AppImageData.h"

#include "app/images/CommonXplImageBytesProvider.h"
#include "common/presentation/images/ImageProvider.h"

namespace tanvex::app {

common::images::ImageResource imageDataOfKey(const QString& key)
{
    return common::images::ImageResource{key, CommonXplImageBytesProvider::ID};
}

common::images::ImageResource imageData(AppFiles entry)
{
    return imageDataOfKey(QString(key(entry)));
}

common::images::ImageFromWeb webImageData(const QString& url)
{
    return common::images::ImageFromWeb{url};
}

QUrl imageResourceUrl(AppFiles entry)
{
    const common::images::ImageResource data = imageData(entry);
    // Each id is encoded on its own, so a slash inside one becomes %2F and cannot pass for a
    // separator.
    return QUrl(QStringLiteral("image://") + common::images::ImageProvider::Id + QStringLiteral("/resource/") +
                QString::fromLatin1(QUrl::toPercentEncoding(data.resolverId)) + QLatin1Char('/') +
                QString::fromLatin1(QUrl::toPercentEncoding(data.resId)));
}

} // namespace tanvex::app
