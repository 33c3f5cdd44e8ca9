#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/core/utils/Gzip.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tanvex::common::utils {

// Platform services shared code cannot do portably.
class AppUtils {
public:
    virtual ~AppUtils() = default;
    // The decoded image (PNG, JPEG, ...); a decoding failure for bytes that are no image.
    [[nodiscard]] virtual Result<QImage> bitmapFrom(const QByteArray& bytesArray) = 0;
    virtual void copyText(const QString& text) = 0;
    // A secret (a password) onto the clipboard: see DeviceUtils::copySecret. Where secrets cannot
    // be marked, as copyText.
    virtual void copySecret(const QString& text) { copyText(text); }
    // The name of the region `countryCode` in the language of `locale`; none when unknown.
    [[nodiscard]] virtual std::optional<QString> countryNameForLocale(const QString& locale,
                                                                      const QString& countryCode) = 0;
    // A PNG of the QR code of the text's UTF-8 bytes (level H, 6 x 6 pixels per module); none
    // when no image results.
    virtual coroutines::Task<std::optional<QByteArray>> qrCodeBytes(QString qr) = 0;
    virtual coroutines::Task<bool> saveImage(QString name, QByteArray bitmap) = 0;
    // The template with every "%s" rewritten to "%@", filled with the arguments' text forms.
    [[nodiscard]] virtual QString stringFormattedWithArgs(const QString& string, const QVariantList& args) = 0;
    // gzip-decompressed bytes, or none when they are no valid gzip or would inflate to more than
    // kMaxUnzippedBytes; runs off the main thread.
    virtual coroutines::Task<std::optional<QByteArray>> unzip(QByteArray bytes) = 0;
};

} // namespace tanvex::common::utils
