#include "common/presentation/images/ImageLoader.h"

#include "common/core/coroutines/QtAwait.h"

#include <QNetworkDiskCache>
#include <QNetworkReply>

namespace tanvex::common::images {

namespace {

qsizetype costOf(const QImage& image) { return std::max<qsizetype>(1, image.sizeInBytes()); }

} // namespace

ImageLoader::ImageLoader(std::shared_ptr<ResourceImageLoader> resources, const QString& diskCacheDir, qint64 memoryBytes)
    : m_resources(std::move(resources)), m_network(std::make_unique<QNetworkAccessManager>()), m_memory(memoryBytes)
{
    if (!diskCacheDir.isEmpty()) {
        auto* disk = new QNetworkDiskCache(m_network.get());
        disk->setCacheDirectory(diskCacheDir);
        disk->setMaximumCacheSize(DefaultDiskBytes);
        m_network->setCache(disk);
    }
}

ImageLoader::~ImageLoader() = default;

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

std::optional<QImage> ImageLoader::cached(const ImageData& data) const
{
    const auto key = cacheKey(data);
    if (!key) {
        return std::nullopt;
    }
    if (const QImage* image = m_memory.object(*key)) {
        return *image;
    }
    return std::nullopt;
}

coroutines::Task<Result<QImage>> ImageLoader::load(ImageData data)
{
    const auto key = cacheKey(data);
    if (!key) {
        co_return failure(ErrorKind::Unsupported, QStringLiteral("%1 is not loaded by the image loader").arg(describe(data)));
    }
    if (auto hit = cached(data)) {
        co_return *hit;
    }
    Result<FramedPicture> picture = std::holds_alternative<ImageResource>(data)
                                        ? co_await m_resources->fetch(std::get<ImageResource>(data))
                                        : co_await fetchWeb(std::get<ImageFromWeb>(data).url);
    if (!picture) {
        co_return std::unexpected(picture.error());
    }
    Result<QImage> image = decodePicture(*picture);
    if (image) {
        m_memory.insert(*key, new QImage(*image), costOf(*image));
    }
    co_return image;
}

coroutines::Task<Result<FramedPicture>> ImageLoader::fetchWeb(QString url)
{
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != QStringLiteral("https") && address.scheme() != QStringLiteral("http"))) {
        co_return failure(ErrorKind::InvalidArgument, QStringLiteral("Not a web address: %1").arg(url));
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(m_network->get(request),
                                                                  [](QNetworkReply* r) { r->deleteLater(); });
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

} // namespace tanvex::common::images
