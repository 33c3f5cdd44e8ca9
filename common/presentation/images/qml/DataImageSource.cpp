/*
 * Decides which picture an element asks for, given the value in a QVariant, the language and a
 * replacement address. The functions keep no state: imageDataFromVariant unwraps the value,
 * overrideKey gives the key to look an address up with, and imageToShow then combines value,
 * language and address. describeRequest puts the outcome into text.
 */
#include "common/presentation/images/qml/DataImageSource.h"

#include <QLocale>

namespace tanvex::common::images {

std::optional<ImageData> imageDataFromVariant(const QVariant& value)
{
    // Types are compared exactly, without QVariant's conversions, so a string or a number ends at
    // nullopt.
    if (value.metaType() == QMetaType::fromType<ImageData>()) {
        return value.value<ImageData>();
    }
    if (value.metaType() == QMetaType::fromType<ImageResource>()) {
        return value.value<ImageResource>();
    }
    if (value.metaType() == QMetaType::fromType<ImageFromWeb>()) {
        return value.value<ImageFromWeb>();
    }
    if (value.metaType() == QMetaType::fromType<ImageFromVector>()) {
        return value.value<ImageFromVector>();
    }
    if (value.metaType() == QMetaType::fromType<ImageBytes>()) {
        return value.value<ImageBytes>();
    }
    return std::nullopt;
}

QString systemLanguageCode()
{
    const QStringList languages = QLocale::system().uiLanguages();
    const QString first = languages.isEmpty() ? QLocale::system().name() : languages.first();
    // Both separators are cut because uiLanguages() joins its parts with '-' and name() with '_':
    // "en_US" becomes "en".
    return first.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
}

std::optional<QString> overrideKey(const ImageData& data, const QString& language)
{
    if (const auto* resource = std::get_if<ImageResource>(&data)) {
        // The resolverId is no part of the key, so resources with the same resId under two
        // resolvers share one replacement.
        return resource->localized(language).resId;
    }
    if (const auto* web = std::get_if<ImageFromWeb>(&data)) {
        return web->url;
    }
    return std::nullopt;
}

ImageData imageToShow(const ImageData& data, const QString& language, const std::optional<QString>& overrideAddress,
                      bool overrideEnabled)
{
    const bool replaceable = std::holds_alternative<ImageResource>(data) || std::holds_alternative<ImageFromWeb>(data);
    // An address that is present but empty still counts as a replacement.
    if (replaceable && overrideEnabled && overrideAddress) {
        return ImageFromWeb{*overrideAddress};
    }
    if (const auto* resource = std::get_if<ImageResource>(&data)) {
        return resource->localized(language);
    }
    return data;
}

QString describeRequest(const ImageData& data)
{
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, ImageResource>) {
                return QStringLiteral("resource/") + v.resolverId + QLatin1Char('/') + v.resId;
            } else if constexpr (std::is_same_v<T, ImageFromWeb>) {
                return QStringLiteral("web/") + v.url;
            } else if constexpr (std::is_same_v<T, ImageFromVector>) {
                return QStringLiteral("vector/") + v.vectorName;
            } else {
                // Different byte arrays of equal length get the same text.
                return QStringLiteral("bytes/") + QString::number(v.bytes.size());
            }
        },
        data);
}

} // namespace tanvex::common::images
