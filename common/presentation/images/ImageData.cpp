/*
 * Gives the picture descriptions their log text, their hash and their Chinese resource variant.
 * describe and hashOf both visit the variant and pick a branch by type at compile time; the last
 * branch takes ImageBytes.
 */
#include "common/presentation/images/ImageData.h"

#include "common/core/text/RecordForms.h"

namespace tanvex::common::images {

namespace {

using text::textHash;

constexpr std::int32_t combine(std::int32_t a, std::int32_t b)
{
    return text::combineHash(a, b);
}

} // namespace

// The whole locale must match: "zh" turns "splash" into "splash_zh", but "zh-CN" returns the
// resource unchanged. Calling it on a result appends the suffix again.
ImageResource ImageResource::localized(const QString& locale) const
{
    if (locale.compare(QStringLiteral("ZH"), Qt::CaseInsensitive) == 0) {
        return ImageResource{resId + QStringLiteral("_zh"), resolverId};
    }
    return *this;
}

QString describe(const ImageData& data)
{
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, ImageResource>) {
                // One arg() call fills both places in a single pass, so a "%2" inside resId is not
                // replaced.
                return QStringLiteral("ImageResource(resId=%1, resolverId=%2)").arg(v.resId, v.resolverId);
            } else if constexpr (std::is_same_v<T, ImageFromWeb>) {
                return QStringLiteral("ImageFromWeb(url=%1)").arg(v.url);
            } else if constexpr (std::is_same_v<T, ImageFromVector>) {
                return QStringLiteral("ImageFromVector(vectorName=%1, hex=%2)")
                    .arg(v.vectorName, v.hex.value_or(QStringLiteral("null")));
            } else {
                QStringList parts;
                for (const auto b : v.bytes) {
                    // The bytes are signed: 0xFF is written as -1.
                    parts << QString::number(b);
                }
                return QStringLiteral("ImageBytes(bytes=[%1])").arg(parts.join(QStringLiteral(", ")));
            }
        },
        data);
}

std::int32_t hashOf(const ImageData& data)
{
    return std::visit(
        [](const auto& v) -> std::int32_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, ImageResource>) {
                return combine(textHash(v.resId), textHash(v.resolverId));
            } else if constexpr (std::is_same_v<T, ImageFromWeb>) {
                return textHash(v.url);
            } else if constexpr (std::is_same_v<T, ImageFromVector>) {
                // A missing tint counts as 0. Equal hashes therefore do not prove equal values;
                // operator== decides.
                return combine(textHash(v.vectorName), v.hex ? textHash(*v.hex) : 0);
            } else {
                // Starting from 1 gives an empty byte list the hash 1.
                std::int32_t h = 1;
                for (const auto b : v.bytes) {
                    h = combine(h, b);
                }
                return h;
            }
        },
        data);
}

} // namespace tanvex::common::images
