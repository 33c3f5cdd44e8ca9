/*
 * Lets QML load pictures asynchronously through the shared image loader. A request parses its id,
 * hands the engine a Response at once and queues the loading on the main thread, as a coroutine of
 * the provider's scope. That coroutine passes the picture or the error to the Response, which
 * stores it under a mutex and signals the engine to collect it.
 */
#include "common/presentation/images/ImageProvider.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QQuickTextureFactory>
#include <QUrl>

namespace tanvex::common::images {

namespace {

class Response final : public QQuickImageResponse {
public:
    void finish(Result<QImage> image, QSize requested)
    {
        {
            QMutexLocker lock(&m_mutex);
            if (image) {
                // A 200x100 picture requested at 50x50 becomes 50x25; without a usable requested
                // size it stays as loaded.
                m_image = requested.isValid() && !requested.isEmpty()
                              ? image->scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : *image;
            } else {
                m_error = image.error().message;
            }
        }
        // Emitted after the block above has released the lock: a directly connected slot may call
        // textureFactory() or errorString(), and both take the same non-recursive mutex.
        Q_EMIT finished();
    }
    QQuickTextureFactory* textureFactory() const override
    {
        QMutexLocker lock(&m_mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_error;
    }

private:
    mutable QMutex m_mutex;
    QImage m_image;
    QString m_error;
};

} // namespace

ImageProvider::ImageProvider(std::shared_ptr<ImageLoader> loader) : m_loader(std::move(loader))
{
}

ImageProvider::~ImageProvider() = default;

std::optional<ImageData> ImageProvider::parseId(const QString& id)
{
    if (id.startsWith(QStringLiteral("resource/"))) {
        // Split before percent-decoding, so an encoded slash inside a key stays part of it.
        // "resource/common/splash" gives the key "splash" and the resolver id "common".
        const QStringList parts = id.mid(9).split(QLatin1Char('/'));
        if (parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty()) {
            return ImageResource{QUrl::fromPercentEncoding(parts[1].toUtf8()),
                                 QUrl::fromPercentEncoding(parts[0].toUtf8())};
        }
        return std::nullopt;
    }
    if (id.startsWith(QStringLiteral("web/"))) {
        return ImageFromWeb{QUrl::fromPercentEncoding(id.mid(4).toUtf8())};
    }
    return std::nullopt;
}

QQuickImageResponse* ImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new Response;
    const auto data = parseId(id);
    // The engine may ask from its loader thread; the loading runs on the main thread.
    QMetaObject::invokeMethod(
        qApp,
        [scope = m_scope.scope(), loader = m_loader, response = QPointer<Response>(response), data, requestedSize] {
            // The QPointer is null once the response has been deleted, so a dropped request starts
            // no load.
            if (!response) {
                return;
            }
            if (!data) {
                response->finish(failure(ErrorKind::InvalidArgument, QStringLiteral("Unknown image id")),
                                 requestedSize);
                return;
            }
            scope.launch([loader, response, data = *data, requestedSize]() -> coroutines::Task<void> {
                Result<QImage> image =
                    co_await loader->load(data, CachePolicy::Enabled, CachePolicy::Enabled, requestedSize);
                // Checked again because the response may have gone while the load was suspended.
                if (response) {
                    response->finish(std::move(image), requestedSize);
                }
            });
        },
        Qt::QueuedConnection);
    return response;
}

} // namespace tanvex::common::images
