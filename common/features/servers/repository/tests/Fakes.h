/*
 * Stands in for the platform helpers when a test or benchmark builds a ServersRepositoryImpl:
 * inflating does real work, up to kMaxUnzippedBytes, while the other overrides return fixed values
 * or echo their input.
 */
#pragma once

#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/Gzip.h"

namespace tanvex::common::servers::testing {

// AppUtils with the real gunzip; the rest is unused here.
class GunzipAppUtils final : public utils::AppUtils {
public:
    Result<QImage> bitmapFrom(const QByteArray&) override { return QImage(); }
    void copyText(const QString&) override {}
    std::optional<QString> countryNameForLocale(const QString&, const QString&) override { return std::nullopt; }
    coroutines::Task<std::optional<QByteArray>> qrCodeBytes(QString) override { co_return std::nullopt; }
    coroutines::Task<bool> saveImage(QString, QByteArray) override { co_return false; }
    QString stringFormattedWithArgs(const QString& s, const QVariantList&) override { return s; }
    coroutines::Task<std::optional<QByteArray>> unzip(QByteArray bytes) override
    {
        // The bytes move into the closure, so the background work owns its input and borrows
        // nothing from the caller.
        co_return co_await coroutines::onBackground(
            [bytes = std::move(bytes)]() { return utils::gunzip(bytes, utils::kMaxUnzippedBytes); });
    }
};

} // namespace tanvex::common::servers::testing
