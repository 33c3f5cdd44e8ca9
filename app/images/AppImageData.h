#pragma once

#include "app/resources/AppFiles.h"
#include "common/presentation/images/ImageData.h"

#include <QString>
#include <QUrl>

namespace tanvex::app {

// Image values of the app. The builders only make values: they check no key or address and add
// no language suffix (ImageResource::localized does that).

// A resource image of the app's own pictures: resId `key`, resolver id "common_xpl".
[[nodiscard]] common::images::ImageResource imageDataOfKey(const QString& key);
// imageDataOfKey of the entry's key.
[[nodiscard]] common::images::ImageResource imageData(AppFiles entry);
// A web image at `url`.
[[nodiscard]] common::images::ImageFromWeb webImageData(const QString& url);

// The address under which QML's image provider (common::images::ImageProvider) draws the entry's
// picture through the image loader: "image://tanvex/resource/common_xpl/<key>".
[[nodiscard]] QUrl imageResourceUrl(AppFiles entry);

} // namespace tanvex::app
