#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/images/ImageLoader.h"

#include <QQuickAsyncImageProvider>

namespace tanvex::common::images {

// Gives QML the pictures of the image loader:
//   Image { source: "image://tanvex/resource/common/splash" }      // resolver id, then key
//   Image { source: "image://tanvex/web/" + encodeURIComponent(url) }
// Register it with engine.addImageProvider(ImageProvider::Id, new ImageProvider(loader)).
class ImageProvider final : public QQuickAsyncImageProvider {
public:
    static inline const QString Id = QStringLiteral("tanvex");

    explicit ImageProvider(std::shared_ptr<ImageLoader> loader);
    ~ImageProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // The value an image id names ("resource/<resolverId>/<resId>" or "web/<percent-encoded url>").
    [[nodiscard]] static std::optional<ImageData> parseId(const QString& id);

private:
    std::shared_ptr<ImageLoader> m_loader;
    coroutines::OwnedScope m_scope;
};

} // namespace tanvex::common::images
