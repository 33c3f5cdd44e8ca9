#include "common/core/utils/AppInfoProviderImpl.h"

#include "common/core/coroutines/Background.h"
#include "common/core/utils/AppPaths.h"
#include "common/core/utils/AppleDeviceCatalog.h"
#include "common/core/utils/MainBundle.h"
#include "common/core/utils/SystemLocaleInfo.h"

#include <QFileInfo>

namespace tanvex::common::utils {

AppInfoProviderImpl::AppInfoProviderImpl(std::shared_ptr<DeviceIdSetting> deviceIdSetting,
                                         std::shared_ptr<DeviceUtils> deviceUtils,
                                         std::shared_ptr<NativeAppleUtils> appleNative)
    : m_deviceUtils(std::move(deviceUtils)), m_native(std::move(appleNative)), m_deviceId(std::move(deviceIdSetting))
{
}

QString AppInfoProviderImpl::applicationBundleId() const
{
    return mainBundle().bundleIdentifier;
}

QString AppInfoProviderImpl::countryCode() const
{
    return systemLocaleInfo().cc;
}

QString AppInfoProviderImpl::deviceModel() const
{
    return AppleDeviceCatalog::decodeIdentifier(m_deviceUtils->deviceModel());
}

std::optional<QString> AppInfoProviderImpl::idfa() const
{
    return std::nullopt;
}

QString AppInfoProviderImpl::manufacturer() const
{
    return QStringLiteral("Apple");
}

QString AppInfoProviderImpl::systemLocale() const
{
    return systemLocaleInfo().lang;
}

QString AppInfoProviderImpl::systemVersion() const
{
    return m_deviceUtils->deviceOSVersion();
}

QString AppInfoProviderImpl::installationDate(const QDateTime& created)
{
    if (!created.isValid()) {
        return {};
    }
    return created.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

coroutines::Task<QString> AppInfoProviderImpl::dateOfInstallation()
{
    co_return co_await coroutines::onBackground([path = documentsPath()]() -> QString {
        try {
            const QFileInfo info(path);
            if (!info.exists()) {
                return {};
            }
            return installationDate(info.birthTime());
        } catch (...) {
            return {};
        }
    });
}

coroutines::Task<QString> AppInfoProviderImpl::deviceId()
{
    const std::optional<QString> stored = co_await m_deviceId->get();
    if (stored) {
        co_return stored->toLower().remove(QLatin1Char('-'));
    }
    const QString native = m_native->deviceId();
    co_await m_deviceId->set(native);
    co_return native;
}

} // namespace tanvex::common::utils
