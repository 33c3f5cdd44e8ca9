#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/images/ImageRequest.h"
#include "common/presentation/images/ResourceImageLoader.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>

#include <memory>
#include <optional>

namespace tanvex::common::images {

// The process's image loader: resource images through ResourceImageLoader, web images over the
// network with a disk cache, and a memory cache of decoded pictures for both. Main thread only.
class ImageLoader {
public:
    static constexpr qint64 DefaultMemoryBytes = 64LL * 1024 * 1024;
    static constexpr qint64 DefaultDiskBytes = 128LL * 1024 * 1024;

    // `diskCacheDir` empty: web images are not kept on disk. `extraAuthorities`: certificate
    // authorities https picture hosts are trusted through beside the system's.
    ImageLoader(std::shared_ptr<ResourceImageLoader> resources, const QString& diskCacheDir = {},
                qint64 memoryBytes = DefaultMemoryBytes, QList<QSslCertificate> extraAuthorities = {});
    // Requests still running end with onCancel.
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The memory-cache key of a loadable value (resources and web images); none otherwise.
    [[nodiscard]] static std::optional<QString> cacheKey(const ImageData& data);

    // The decoded picture, from the memory cache when it is there. Vector icons and in-memory
    // bytes are not loaded here (Unsupported).
    [[nodiscard]] coroutines::Task<Result<QImage>> load(ImageData data);
    // The same under the given cache policies (the disk policy applies to web images). An SVG
    // that is to be shown within `shown` is drawn at least that large (aspect ratio kept); a
    // cached drawing too small for it is drawn again.
    [[nodiscard]] coroutines::Task<Result<QImage>> load(ImageData data, CachePolicy memory, CachePolicy disk,
                                                        QSize shown = {});
    [[nodiscard]] std::optional<QImage> cached(const ImageData& data) const;

    // Starts the request and returns at once (after onStart; a picture from the memory cache
    // has already been reported then). The request runs until it ends or its handle cancels it;
    // the listener hears exactly one of onSuccess, onError and onCancel.
    ImageRequestHandle enqueue(ImageRequest request);

    [[nodiscard]] QNetworkAccessManager& network() { return *m_network; }

private:
    coroutines::Task<Result<FramedPicture>> fetchWeb(QString url, CachePolicy disk);

    std::shared_ptr<ResourceImageLoader> m_resources;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QList<QSslCertificate> m_extraAuthorities;
    struct CachedPicture {
        QImage image;
        std::optional<QSize> drawingSize; // an SVG's own size
    };
    [[nodiscard]] const CachedPicture* usableHit(const QString& key, QSize shown) const;

    QCache<QString, CachedPicture> m_memory;
    coroutines::OwnedScope m_requests;
};

// Collects the loader's parts; build() makes the loader.
class ImageLoaderBuilder {
public:
    // This platform's defaults: web images kept on disk in "images" under the user's cache folder.
    [[nodiscard]] static ImageLoaderBuilder forPlatform();

    ImageLoaderBuilder& resources(std::shared_ptr<ResourceImageLoader> resources);
    // Empty: no disk cache.
    ImageLoaderBuilder& diskCacheDirectory(QString directory);
    ImageLoaderBuilder& memoryCacheBytes(qint64 bytes);
    // Authorities trusted beside the system's for https pictures (a local test service's).
    ImageLoaderBuilder& extraAuthorities(QList<QSslCertificate> authorities);

    [[nodiscard]] const QString& diskCacheDirectory() const { return m_diskCacheDir; }
    // Throws ErrorException (InvalidArgument) while no resource loader was given.
    [[nodiscard]] std::shared_ptr<ImageLoader> build() const;

private:
    std::shared_ptr<ResourceImageLoader> m_resources;
    QString m_diskCacheDir;
    qint64 m_memoryBytes = ImageLoader::DefaultMemoryBytes;
    QList<QSslCertificate> m_extraAuthorities;
};

} // namespace tanvex::common::images
