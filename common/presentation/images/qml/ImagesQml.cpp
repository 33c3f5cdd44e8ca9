/*
 * Wraps image values for QML in a QVariant that holds ImageData itself rather than one of its
 * kinds, which is the first type imageDataFromVariant tests for. same() unwraps both sides with
 * that function, and no method keeps state.
 */
#include "common/presentation/images/qml/ImagesQml.h"

#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/images/qml/DataImageSource.h"

namespace tanvex::common::images {

QVariant ImagesQml::resource(const QString& resId, const QString& resolverId)
{
    return QVariant::fromValue(ImageData(ImageResource{resId, resolverId}));
}

QVariant ImagesQml::web(const QString& url)
{
    return QVariant::fromValue(ImageData(ImageFromWeb{url}));
}

QVariant ImagesQml::vector(const QString& name, const QString& hex)
{
    return QVariant::fromValue(ImageData(ImageFromVector{name, hex.isEmpty() ? std::nullopt : std::optional(hex)}));
}

QVariant ImagesQml::vectorIcon(const QString& key)
{
    for (icons::AppVectorIcons icon : icons::allAppVectorIcons()) {
        // The match is exact, letter case included.
        if (icons::key(icon) == key) {
            return QVariant::fromValue(ImageData(icons::imageData(icon)));
        }
    }
    return QVariant::fromValue(ImageData(ImageFromVector{key, std::nullopt}));
}

QVariant ImagesQml::bytes(const QByteArray& encoded)
{
    ImageBytes value;
    // The bytes are copied, so the value does not depend on `encoded` afterwards.
    value.bytes.assign(reinterpret_cast<const std::int8_t*>(encoded.constData()),
                       reinterpret_cast<const std::int8_t*>(encoded.constData()) + encoded.size());
    return QVariant::fromValue(ImageData(std::move(value)));
}

bool ImagesQml::same(const QVariant& a, const QVariant& b)
{
    // Values that are no image unwrap to nullopt, so a string and a number count as the same.
    return imageDataFromVariant(a) == imageDataFromVariant(b);
}

} // namespace tanvex::common::images
