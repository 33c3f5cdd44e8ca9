#pragma once

#include "common/presentation/images/ResourceImageLoader.h"

#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>

#include <memory>
#include <optional>

namespace tanvex::common::images {

// The process's image loader: resource images through ResourceImageLoader, web images over the
// network with a disk cache, and a memory cache of decoded pictures for both. Main thread only.
class ImageLoader {
public:
    static constexpr qint64 DefaultMemoryBytes = 64LL * 1024 * 1024;
    static constexpr qint64 DefaultDiskBytes = 128LL * 1024 * 1024;

    // `diskCacheDir` empty: web images are not kept on disk.
    ImageLoader(std::shared_ptr<ResourceImageLoader> resources, const QString& diskCacheDir = {},
                qint64 memoryBytes = DefaultMemoryBytes);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The memory-cache key of a loadable value (resources and web images); none otherwise.
    [[nodiscard]] static std::optional<QString> cacheKey(const ImageData& data);

    // The decoded picture, from the memory cache when it is there. Vector icons and in-memory
    // bytes are not loaded here (Unsupported).
    [[nodiscard]] coroutines::Task<Result<QImage>> load(ImageData data);
    [[nodiscard]] std::optional<QImage> cached(const ImageData& data) const;

    [[nodiscard]] QNetworkAccessManager& network() { return *m_network; }

private:
    coroutines::Task<Result<FramedPicture>> fetchWeb(QString url);

    std::shared_ptr<ResourceImageLoader> m_resources;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QCache<QString, QImage> m_memory;
};

} // namespace tanvex::common::images
