/*
 * Loads pictures by one path: derive a key, try the memory cache, fetch from the resource loader
 * or the network, decode, store, return. load reports failures as results; enqueue wraps it in a
 * cancellable job and passes the outcome to a listener. The memory cache holds decoded pictures,
 * while the disk cache belongs to the network manager and holds web replies. ImageLoaderBuilder
 * gathers the settings and makes the loader.
 */
#include "common/presentation/images/ImageLoader.h"

#include "common/core/coroutines/QtAwait.h"
#include "common/core/utils/files/PrivateFiles.h"

#include <QDir>
#include <QLoggingCategory>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace tanvex::common::images {

namespace {

Q_LOGGING_CATEGORY(lcImages, "tanvex.images")

qsizetype costOf(const QImage& image)
{
    // The memory cache is limited in bytes, so a 100 x 100 picture with 4 bytes a pixel costs
    // 40000. The minimum of 1 keeps an entry without pixels from being free.
    return std::max<qsizetype>(1, image.sizeInBytes());
}

} // namespace

ImageLoader::ImageLoader(std::shared_ptr<ResourceImageLoader> resources, const QString& diskCacheDir,
                         qint64 memoryBytes, QList<QSslCertificate> extraAuthorities)
    : m_resources(std::move(resources)),
      m_network(std::make_unique<QNetworkAccessManager>()),
      m_extraAuthorities(std::move(extraAuthorities)),
      m_memory(memoryBytes)
{
    if (!diskCacheDir.isEmpty()) {
        // What the cache keeps is its user's alone: its folder is private, and so are the
        // folders Qt's disk cache makes in it when it is given the folder.
        if (auto made = utils::makePrivateFolder(diskCacheDir); !made) {
            qCWarning(lcImages).noquote() << made.error().message;
        }
        auto* disk = new QNetworkDiskCache(m_network.get());
        {
            // The inner block limits the guard's life to the call that creates the cache folders.
            const utils::OwnerOnlyCreation ownerOnly;
            disk->setCacheDirectory(diskCacheDir);
        }
        disk->setMaximumCacheSize(DefaultDiskBytes);
        m_network->setCache(disk);
    }
}

ImageLoader::~ImageLoader()
{
    // Before the network goes: running requests end (onCancel) while their replies still exist.
    m_requests->cancel();
}

// A web address is its own key, letter for letter, so two spellings of one address are two
// entries. Values without a key are the ones load refuses.
std::optional<QString> ImageLoader::cacheKey(const ImageData& data)
{
    if (const auto* resource = std::get_if<ImageResource>(&data)) {
        return CommonImageKeyer::key(*resource);
    }
    if (const auto* web = std::get_if<ImageFromWeb>(&data)) {
        return web->url;
    }
    return std::nullopt;
}

// Returns whatever is held under the key without a size check, so an SVG may come back smaller
// than the caller wants to show it.
std::optional<QImage> ImageLoader::cached(const ImageData& data) const
{
    const auto key = cacheKey(data);
    if (!key) {
        return std::nullopt;
    }
    if (const CachedPicture* hit = m_memory.object(*key)) {
        return hit->image;
    }
    return std::nullopt;
}

// Entries without a drawingSize fit any request. An SVG drawing must reach the needed size on both
// sides: if 48 x 48 is needed, one of 24 x 24 counts as a miss and one of 96 x 96 is used. The
// pointer belongs to the cache and may dangle after the next insert, so copy the image before
// awaiting anything.
const ImageLoader::CachedPicture* ImageLoader::usableHit(const QString& key, QSize shown) const
{
    const CachedPicture* hit = m_memory.object(key);
    if (!hit || !hit->drawingSize) {
        return hit;
    }
    const QSize needed = svgDrawSize(*hit->drawingSize, shown);
    return hit->image.width() >= needed.width() && hit->image.height() >= needed.height() ? hit : nullptr;
}

coroutines::Task<Result<QImage>> ImageLoader::load(ImageData data)
{
    return load(std::move(data), CachePolicy::Enabled, CachePolicy::Enabled);
}

coroutines::Task<Result<QImage>> ImageLoader::load(ImageData data, CachePolicy memory, CachePolicy disk, QSize shown)
{
    const auto key = cacheKey(data);
    if (!key) {
        co_return failure(ErrorKind::Unsupported,
                          QStringLiteral("%1 is not loaded by the image loader").arg(describe(data)));
    }
    if (readEnabled(memory)) {
        if (const CachedPicture* hit = usableHit(*key, shown)) {
            co_return hit->image;
        }
    }
    // Only resources and web images have a key, so past the check above the second branch always
    // finds an ImageFromWeb. A failed fetch or decode stores nothing in the memory cache, and a
    // later load tries again.
    Result<FramedPicture> picture = std::holds_alternative<ImageResource>(data)
                                        ? co_await m_resources->fetch(std::get<ImageResource>(data))
                                        : co_await fetchWeb(std::get<ImageFromWeb>(data).url, disk);
    if (!picture) {
        co_return std::unexpected(picture.error());
    }
    Result<DecodedPicture> decoded = decodePictureShown(*picture, shown);
    if (!decoded) {
        co_return std::unexpected(decoded.error());
    }
    if (writeEnabled(memory)) {
        const qsizetype cost = costOf(decoded->image);
        // The cache takes ownership, replaces an older entry of the same key, and deletes the new
        // one at once if its cost exceeds the whole limit. That is why the result is returned from
        // decoded and not looked up again.
        m_memory.insert(*key, new CachedPicture{decoded->image, decoded->drawingSize}, cost);
    }
    co_return std::move(decoded->image);
}

coroutines::Task<Result<FramedPicture>> ImageLoader::fetchWeb(QString url, CachePolicy disk)
{
    const QUrl address(url);
    if (!address.isValid() ||
        (address.scheme() != QStringLiteral("https") && address.scheme() != QStringLiteral("http"))) {
        co_return failure(ErrorKind::InvalidArgument, QStringLiteral("Not a web address: %1").arg(url));
    }
    QNetworkRequest request(address);
    // PreferCache takes a stored reply even when it is stale; AlwaysNetwork skips reading the
    // cache. Saving is controlled separately by the next attribute.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         readEnabled(disk) ? QNetworkRequest::PreferCache : QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, writeEnabled(disk));
    // Follows redirects from http to https but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!m_extraAuthorities.isEmpty()) {
        // Starts from the default configuration so that the extra authorities add to its list
        // instead of replacing it.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_extraAuthorities);
        request.setSslConfiguration(tls);
    }
    // The coroutine may resume inside the reply's own finished signal, where deleting the sender
    // directly would be unsafe; deleteLater leaves that to the event loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(m_network->get(request),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    // A reply that has already finished will not emit the signal again, and waiting for it would
    // never end.
    if (!reply->isFinished()) {
        co_await coroutines::awaitSignal(reply.get(), &QNetworkReply::finished);
    }
    if (reply->error() != QNetworkReply::NoError) {
        co_return failure(ErrorKind::Network, reply->errorString());
    }
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    FramedPicture picture;
    picture.bytes = reply->readAll();
    // Web pictures come in any format the decoders know; only SVG needs to be told.
    picture.mediaType = type.startsWith(QStringLiteral("image/svg")) ? QStringLiteral("image/svg+xml") : QString();
    co_return picture;
}

// The job shares ownership of the request, so the data and listener outlive this call. It also
// uses the loader itself, which is why the destructor cancels m_requests before the members go.
ImageRequestHandle ImageLoader::enqueue(ImageRequest request)
{
    auto shared = std::make_shared<const ImageRequest>(std::move(request));
    coroutines::Job job = m_requests->launch([this, shared]() -> coroutines::Task<void> {
        ImageRequestListener* listener = shared->listener.get();
        if (listener) {
            listener->onStart(*shared);
        }
        Result<QImage> image;
        try {
            image = co_await load(shared->data, shared->memoryCachePolicy, shared->diskCachePolicy);
        } catch (const coroutines::CancelledError&) {
            if (listener) {
                listener->onCancel(*shared);
            }
            // Rethrown so that the job ends as cancelled and does not go on to report a result.
            throw;
        } catch (const std::exception& e) {
            // Any other standard exception becomes an error result, so the listener still gets its
            // onError.
            image = failure(ErrorKind::Unexpected, QString::fromUtf8(e.what()));
        }
        if (!listener) {
            co_return;
        }
        if (image) {
            listener->onSuccess(*shared, *image);
        } else {
            listener->onError(*shared, image.error());
        }
    });
    return ImageRequestHandle(std::move(job));
}

ImageLoaderBuilder ImageLoaderBuilder::forPlatform()
{
    ImageLoaderBuilder builder;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a cache location the directory stays empty, and the loader then works without a disk
    // cache.
    if (!cache.isEmpty()) {
        builder.diskCacheDirectory(QDir(cache).filePath(QStringLiteral("images")));
    }
    return builder;
}

ImageLoaderBuilder& ImageLoaderBuilder::resources(std::shared_ptr<ResourceImageLoader> resources)
{
    m_resources = std::move(resources);
    return *this;
}

ImageLoaderBuilder& ImageLoaderBuilder::diskCacheDirectory(QString directory)
{
    m_diskCacheDir = std::move(directory);
    return *this;
}

ImageLoaderBuilder& ImageLoaderBuilder::memoryCacheBytes(qint64 bytes)
{
    m_memoryBytes = bytes;
    return *this;
}

ImageLoaderBuilder& ImageLoaderBuilder::extraAuthorities(QList<QSslCertificate> authorities)
{
    m_extraAuthorities = std::move(authorities);
    return *this;
}

// The parts are copied, so one builder can build several loaders. They share the resource loader,
// but each has its own memory cache and network manager.
std::shared_ptr<ImageLoader> ImageLoaderBuilder::build() const
{
    if (!m_resources) {
        throw ErrorException(
            Error(ErrorKind::InvalidArgument, QStringLiteral("The image loader needs a resource loader")));
    }
    return std::make_shared<ImageLoader>(m_resources, m_diskCacheDir, m_memoryBytes, m_extraAuthorities);
}

} // namespace tanvex::common::images
