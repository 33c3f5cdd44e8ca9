#pragma once

#include "common/core/result/Error.h"
#include "common/presentation/images/ImageData.h"

#include <QQuickImageProvider>

namespace tanvex::common::icons {

// Gives QML the built-in icons, drawn for the running platform and tinted by the value's colour:
//   Image { source: "image://vectoricons/Check?tint=ff02c379"; sourceSize: Qt.size(24, 24) }
// "tint" is the colour text without its leading "#"; "rtl=1" mirrors auto-mirrored drawings.
// The picture keeps the drawing's aspect ratio inside the requested size (its default size in dp
// when none is requested). Register it with
//   engine.addImageProvider(VectorIconProvider::Id, new VectorIconProvider);
class VectorIconProvider final : public QQuickImageProvider {
public:
    static inline const QString Id = QStringLiteral("vectoricons");

    VectorIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    struct Request {
        images::ImageFromVector image;
        bool rightToLeft = false;
    };
    // The request an image id names; fails for a malformed id or a colour text that is not one.
    [[nodiscard]] static Result<Request> parseId(const QString& id);
    // "image://vectoricons/<key>[?tint=<hex>]" for a value.
    [[nodiscard]] static QString source(const images::ImageFromVector& image, bool rightToLeft = false);
    // The picture of a value; fails for an unknown key or a bad colour text.
    [[nodiscard]] static Result<QImage> render(const images::ImageFromVector& image, const QSize& requestedSize,
                                               bool rightToLeft = false);
};

} // namespace tanvex::common::icons
