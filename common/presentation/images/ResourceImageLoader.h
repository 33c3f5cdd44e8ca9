#pragma once

#include "common/presentation/images/ImageBytesProvider.h"
#include "common/presentation/images/ImageData.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tanvex::common::images {

// The memory-cache key of a resource image: resId directly followed by resolverId.
struct CommonImageKeyer {
    [[nodiscard]] static QString key(const ImageResource& data) { return data.resId + data.resolverId; }
};

// A picture file as read from a framed resource file.
struct FramedPicture {
    QByteArray bytes; // the picture file
    QString mediaType; // "image/png", "image/jpeg", "image/svg+xml"; empty: any bitmap format
};

// Strips the framing of a stored resource file: `ignoredBytes` unread bytes, one type byte
// (1 SVG, 3 JPEG, anything else PNG), then the picture. A file too short for the type byte fails.
[[nodiscard]] Result<FramedPicture> unframe(const QByteArray& stored, int ignoredBytes);

// Decodes a picture file by its media type; SVG is drawn at `svgSize` (its own size when empty).
[[nodiscard]] Result<QImage> decodePicture(const FramedPicture& picture, QSize svgSize = {});

// The size an SVG of its own size `own` is drawn at to be shown within `shown`: its own size, or
// larger (aspect ratio kept) when it is shown larger, so a drawing is never blown up as a bitmap.
[[nodiscard]] QSize svgDrawSize(QSize own, QSize shown);

// A decoded picture; `drawingSize` is the own size of an SVG (none for bitmaps).
struct DecodedPicture {
    QImage image;
    std::optional<QSize> drawingSize;
};

// Decodes a picture to be shown within `shown` (empty: at its own size); an SVG is drawn at
// svgDrawSize, a bitmap is decoded as it is.
[[nodiscard]] Result<DecodedPicture> decodePictureShown(const FramedPicture& picture, QSize shown);

// Reads resource images through the bytes provider named by their resolver id, with the
// Chinese-language fallback: a missing "<key>_zh" loads "<key>" and is remembered, so later
// requests go straight to the plain picture. Main thread only.
class ResourceImageLoader {
public:
    static constexpr int IgnoredBytesCount = 30;

    ResourceImageLoader(int ignoredBytesCount, std::vector<std::shared_ptr<ImageBytesProvider>> providers);

    // Whether a provider serves this value's resolver id.
    [[nodiscard]] bool canLoad(const ImageResource& data) const { return m_providersById.contains(data.resolverId); }
    // The framed picture of `data` (NotFound when no provider serves its resolver id).
    [[nodiscard]] coroutines::Task<Result<FramedPicture>> fetch(ImageResource data);

    [[nodiscard]] std::set<QString> missingKeys() const { return *std::atomic_load(&m_missingKeys); }

private:
    coroutines::Task<Result<QByteArray>> readWithLocaleFallback(std::shared_ptr<ImageBytesProvider> provider,
                                                                QString resId);

    int m_ignoredBytesCount;
    std::vector<std::shared_ptr<ImageBytesProvider>> m_providers;
    std::map<QString, std::shared_ptr<ImageBytesProvider>> m_providersById;
    std::shared_ptr<const std::set<QString>> m_missingKeys = std::make_shared<const std::set<QString>>();
};

} // namespace tanvex::common::images
