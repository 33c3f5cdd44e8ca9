#pragma once

#include "common/core/utils/AppUtils.h"
#include "common/core/utils/DeviceUtils.h"

#include <memory>

namespace tanvex::common::utils {

// Templates are filled and gzip is inflated here (formatTemplate, gunzip), QR codes are made
// with libqrencode and country names come from ICU; the clipboard and the save panel are the
// device utilities'.
class AppUtilsImpl final : public AppUtils {
public:
    // Quiet zone around the symbol, in modules.
    static constexpr int kQuietZoneModules = 4;
    static constexpr int kPixelsPerModule = 6;

    explicit AppUtilsImpl(std::shared_ptr<DeviceUtils> apple);

    [[nodiscard]] Result<QImage> bitmapFrom(const QByteArray& bytesArray) override;
    void copyText(const QString& text) override;
    void copySecret(const QString& text) override;
    [[nodiscard]] std::optional<QString> countryNameForLocale(const QString& locale,
                                                              const QString& countryCode) override;
    coroutines::Task<std::optional<QByteArray>> qrCodeBytes(QString qr) override;
    coroutines::Task<bool> saveImage(QString name, QByteArray bitmap) override;
    [[nodiscard]] QString stringFormattedWithArgs(const QString& string, const QVariantList& args) override;
    coroutines::Task<std::optional<QByteArray>> unzip(QByteArray bytes) override;

    // The QR code as PNG, synchronously (what qrCodeBytes returns).
    [[nodiscard]] static std::optional<QByteArray> qrCodePng(const QString& qr);

private:
    std::shared_ptr<DeviceUtils> m_apple;
};

} // namespace tanvex::common::utils
