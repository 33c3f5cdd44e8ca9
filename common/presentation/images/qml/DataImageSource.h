#pragma once

#include "common/presentation/images/ImageData.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tanvex::common::images {

// The image value a QVariant holds: an ImageData, or one of its four kinds on its own; none for
// anything else (an empty variant included).
[[nodiscard]] std::optional<ImageData> imageDataFromVariant(const QVariant& value);

// The language code that DataImage localises resource images with when no language manager is
// registered: the first preferred language of the system ("zh" for "zh-Hans-CN").
[[nodiscard]] QString systemLanguageCode();

// The key under which the remote configuration may replace the value with a web picture: the
// resource key localised for `language` (with "_zh" for "zh" in any letter case), or the web
// address; none for vector icons and in-memory bytes, which are never replaced.
[[nodiscard]] std::optional<QString> overrideKey(const ImageData& data, const QString& language);

// What DataImage loads for `data`: the override's web picture when overriding is enabled and
// an address is configured, else the resource localised for `language`, else the value itself.
[[nodiscard]] ImageData imageToShow(const ImageData& data, const QString& language,
                                    const std::optional<QString>& overrideAddress, bool overrideEnabled);

// "resource/<resolverId>/<resId>", "web/<url>", "vector/<name>" or "bytes/<count>".
[[nodiscard]] QString describeRequest(const ImageData& data);

} // namespace tanvex::common::images
