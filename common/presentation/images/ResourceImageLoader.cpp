/*
 * Turns stored resource files into pictures. ResourceImageLoader picks a bytes provider by
 * resolver id, reads the file with a fallback from the Chinese key to the plain one, and strips
 * the framing to get the media type and the picture bytes. The free decoding functions then take
 * such a FramedPicture: bitmaps go through QImageReader, SVG through QSvgRenderer at a size chosen
 * for display. Failures travel as Result values from step to step.
 */
#include "common/presentation/images/ResourceImageLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace tanvex::common::images {

Result<FramedPicture> unframe(const QByteArray& stored, int ignoredBytes)
{
    // With 30 ignored bytes a file needs at least 31. One of exactly 31 passes with an empty
    // picture, which then fails when it is decoded.
    if (ignoredBytes < 0 || stored.size() < ignoredBytes + 1) {
        return failure(ErrorKind::Io,
                       QStringLiteral("A stored image of %1 bytes ends before its type byte").arg(stored.size()));
    }
    const auto type = static_cast<unsigned char>(stored.at(ignoredBytes));
    FramedPicture out;
    out.bytes = stored.mid(ignoredBytes + 1);
    out.mediaType = type == 1   ? QStringLiteral("image/svg+xml")
                    : type == 3 ? QStringLiteral("image/jpeg")
                                : QStringLiteral("image/png");
    return out;
}

namespace {

Result<QImage> drawSvg(QSvgRenderer& renderer, QSize size)
{
    // Reached for a drawing that has no size of its own when the caller gave none either.
    if (size.isEmpty()) {
        return failure(ErrorKind::Unsupported, QStringLiteral("An SVG picture without a size"));
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

Result<QImage> decodeBitmap(const FramedPicture& picture)
{
    // QBuffer needs a non-const array, hence the local copy, which shares its data with the
    // original. It must outlive the buffer and the reader.
    QByteArray bytes = picture.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A known media type fixes the format, so bytes of another format are reported as undecodable.
    // An empty type leaves detection by content on.
    if (!picture.mediaType.isEmpty()) {
        reader.setFormat(picture.mediaType == QStringLiteral("image/jpeg") ? "jpeg" : "png");
        reader.setAutoDetectImageFormat(false);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return failure(ErrorKind::Unsupported,
                       QStringLiteral("Cannot decode %1: %2").arg(picture.mediaType, reader.errorString()));
    }
    return image;
}

bool isSvg(const FramedPicture& picture)
{
    return picture.mediaType == QStringLiteral("image/svg+xml");
}

} // namespace

Result<QImage> decodePicture(const FramedPicture& picture, QSize svgSize)
{
    if (!isSvg(picture)) {
        return decodeBitmap(picture);
    }
    QSvgRenderer renderer(picture.bytes);
    if (!renderer.isValid()) {
        return failure(ErrorKind::Unsupported, QStringLiteral("Not an SVG picture"));
    }
    return drawSvg(renderer, svgSize.isEmpty() ? renderer.defaultSize() : svgSize);
}

QSize svgDrawSize(QSize own, QSize shown)
{
    if (own.isEmpty() || shown.isEmpty()) {
        return own;
    }
    // An own size of 100x50 shown in 300x300 fits as 300x150 and is drawn at that size; shown in
    // 50x50 it would fit as 50x25, so 100x50 is kept. Comparing widths is enough because the ratio
    // is the same.
    const QSize fitted = own.scaled(shown, Qt::KeepAspectRatio);
    return fitted.width() > own.width() ? fitted : own;
}

Result<DecodedPicture> decodePictureShown(const FramedPicture& picture, QSize shown)
{
    if (!isSvg(picture)) {
        auto image = decodeBitmap(picture);
        if (!image) {
            return std::unexpected(image.error());
        }
        return DecodedPicture{std::move(*image), std::nullopt};
    }
    // The renderer is created here rather than through decodePicture, because its default size is
    // needed both to choose the drawing size and for the result.
    QSvgRenderer renderer(picture.bytes);
    if (!renderer.isValid()) {
        return failure(ErrorKind::Unsupported, QStringLiteral("Not an SVG picture"));
    }
    const QSize own = renderer.defaultSize();
    auto image = drawSvg(renderer, svgDrawSize(own, shown));
    if (!image) {
        return std::unexpected(image.error());
    }
    return DecodedPicture{std::move(*image), own};
}

ResourceImageLoader::ResourceImageLoader(int ignoredBytesCount,
                                         std::vector<std::shared_ptr<ImageBytesProvider>> providers)
    : m_ignoredBytesCount(ignoredBytesCount), m_providers(std::move(providers))
{
    for (const auto& provider : m_providers) {
        m_providersById[provider->resolverId()] = provider; // a later one replaces an earlier one
    }
}

// The value is taken by copy, since a reference could dangle while the coroutine is suspended in
// the read.
coroutines::Task<Result<FramedPicture>> ResourceImageLoader::fetch(ImageResource data)
{
    const auto it = m_providersById.find(data.resolverId);
    if (it == m_providersById.end()) {
        co_return failure(ErrorKind::NotFound, QStringLiteral("No image provider for \"%1\"").arg(data.resolverId));
    }
    const Result<QByteArray> stored = co_await readWithLocaleFallback(it->second, data.resId);
    if (!stored) {
        co_return std::unexpected(stored.error());
    }
    co_return unframe(*stored, m_ignoredBytesCount);
}

coroutines::Task<Result<QByteArray>> ResourceImageLoader::readWithLocaleFallback(
    std::shared_ptr<ImageBytesProvider> provider, QString resId)
{
    const QString missingKey = provider->resolverId() + QLatin1Char('/') + resId;
    bool record = false;
    // A key already known to be missing skips the first read.
    if (!std::atomic_load(&m_missingKeys)->contains(missingKey)) {
        Result<QByteArray> first = co_await provider->readRawBytes(resId);
        if (first) {
            co_return first;
        }
        // Only a NotFound is worth remembering. After any other error the fallback is still tried,
        // but the next request asks for the full key again.
        record = first.error().kind == ErrorKind::NotFound;
    }
    // "splash_zh" becomes "splash". Everything from the last "_zh" on is cut, and a key without it
    // is read a second time unchanged.
    const qsizetype zh = resId.lastIndexOf(QStringLiteral("_zh"));
    const QString fallback = zh >= 0 ? resId.left(zh) : resId;
    Result<QByteArray> second = co_await provider->readRawBytes(fallback);
    if (second && record) {
        // The published set is never modified: a copy with the new key replaces it. The set is
        // loaded again here, after the reads, so keys added while this coroutine was suspended are
        // kept.
        auto next = std::make_shared<std::set<QString>>(*std::atomic_load(&m_missingKeys));
        next->insert(missingKey);
        std::atomic_store(&m_missingKeys, std::shared_ptr<const std::set<QString>>(std::move(next)));
    }
    co_return second;
}

} // namespace tanvex::common::images
