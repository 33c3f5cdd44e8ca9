#pragma once

#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/DeviceUtils.h"
#include "common/core/utils/NativeAppleUtils.h"
#include "common/core/utils/StoredSetting.h"

#include <QDateTime>

#include <memory>

namespace tanvex::common::utils {

// The device id setting ("device_id", optional text, no default).
using DeviceIdSetting = StoredSetting<std::optional<QString>>;

class AppInfoProviderImpl final : public AppInfoProvider {
public:
    AppInfoProviderImpl(std::shared_ptr<DeviceIdSetting> deviceIdSetting, std::shared_ptr<DeviceUtils> deviceUtils,
                        std::shared_ptr<NativeAppleUtils> appleNative);

    // The bundle identifier of the main bundle; empty without one.
    [[nodiscard]] QString applicationBundleId() const override;
    [[nodiscard]] QString countryCode() const override;
    [[nodiscard]] QString deviceModel() const override;
    // This platform has no advertising identifier: always none.
    [[nodiscard]] std::optional<QString> idfa() const override;
    // "Apple".
    [[nodiscard]] QString manufacturer() const override;
    [[nodiscard]] QString systemLocale() const override;
    [[nodiscard]] QString systemVersion() const override;
    // The creation date of the Documents folder, on the background pool.
    coroutines::Task<QString> dateOfInstallation() override;
    // The stored id lower-cased without "-" (the stored text stays as it was); without one, the
    // native id, stored and returned unchanged.
    coroutines::Task<QString> deviceId() override;

    // The local date of `created` as "yyyy-MM-dd"; empty for an invalid time.
    [[nodiscard]] static QString installationDate(const QDateTime& created);

private:
    std::shared_ptr<DeviceUtils> m_deviceUtils;
    std::shared_ptr<NativeAppleUtils> m_native;
    std::shared_ptr<DeviceIdSetting> m_deviceId;
};

} // namespace tanvex::common::utils
