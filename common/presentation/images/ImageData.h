#pragma once

#include "common/core/utils/json/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace tanvex::common::images {

// A picture file of a resource bundle, read through the bytes provider of `resolverId`.
struct ImageResource {
    QString resId;
    QString resolverId = QStringLiteral("common");

    // The Chinese-language variant ("_zh" appended) for the locale "zh" in any letter case.
    [[nodiscard]] ImageResource localized(const QString& locale) const;
    bool operator==(const ImageResource&) const = default;
};
TANVEX_JSON_RECORD(ImageResource, TANVEX_JSON_REQUIRED(resId, "resId"), TANVEX_JSON_FIELD(resolverId, "resolverId"))

struct ImageFromWeb {
    QString url;
    bool operator==(const ImageFromWeb&) const = default;
};
TANVEX_JSON_RECORD(ImageFromWeb, TANVEX_JSON_REQUIRED(url, "url"))

// A built-in vector icon, tinted with `hex` ("#AARRGGBB") when given.
struct ImageFromVector {
    QString vectorName;
    std::optional<QString> hex;
    bool operator==(const ImageFromVector&) const = default;
};
TANVEX_JSON_RECORD(ImageFromVector, TANVEX_JSON_REQUIRED(vectorName, "vectorName"), TANVEX_JSON_FIELD(hex, "hex"))

// An encoded image file held in memory.
struct ImageBytes {
    std::vector<std::int8_t> bytes;
    bool operator==(const ImageBytes&) const = default;
};
TANVEX_JSON_RECORD(ImageBytes, TANVEX_JSON_REQUIRED(bytes, "bytes"))

using ImageData = std::variant<ImageBytes, ImageFromVector, ImageFromWeb, ImageResource>;
TANVEX_JSON_FAMILY(
    ImageData,
    (ImageBytes, "com.ondrava.common.multiplatform.core.utils.presentation.image.model.ImageData.ImageBytes"),
    (ImageFromVector, "com.ondrava.common.multiplatform.core.utils.presentation.image.model.ImageData.ImageFromVector"),
    (ImageFromWeb, "com.ondrava.common.multiplatform.core.utils.presentation.image.model.ImageData.ImageFromWeb"),
    (ImageResource, "com.ondrava.common.multiplatform.core.utils.presentation.image.model.ImageData.ImageResource"))

// "ImageResource(resId=splash, resolverId=common)" and the like, for log lines.
[[nodiscard]] QString describe(const ImageData& data);
// 32-bit hash consistent with equality (polynomial text hashes, as the other clients compute).
[[nodiscard]] std::int32_t hashOf(const ImageData& data);

} // namespace tanvex::common::images
