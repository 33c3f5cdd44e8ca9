#pragma once

#include "common/core/coroutines/Task.h"

#include <QString>

#include <optional>

namespace tanvex::common::utils {

// Facts about the running application and the machine.
class AppInfoProvider {
public:
    virtual ~AppInfoProvider() = default;
    [[nodiscard]] virtual QString applicationBundleId() const = 0;
    // Region code of the system locale; empty when there is none.
    [[nodiscard]] virtual QString countryCode() const = 0;
    // Marketing name of the machine, else its model identifier.
    [[nodiscard]] virtual QString deviceModel() const = 0;
    // Advertising identifier as UUID text; none when the platform gives none.
    [[nodiscard]] virtual std::optional<QString> idfa() const = 0;
    [[nodiscard]] virtual QString manufacturer() const = 0;
    // Language code of the system locale (not reduced to the app's two languages).
    [[nodiscard]] virtual QString systemLocale() const = 0;
    [[nodiscard]] virtual QString systemVersion() const = 0;
    // "yyyy-MM-dd"; empty when it cannot be found.
    virtual coroutines::Task<QString> dateOfInstallation() = 0;
    // The id under which the back end knows this machine.
    virtual coroutines::Task<QString> deviceId() = 0;
};

// -1, 0 or 1: both texts split on ".", parts compared as decimal integers from the left up to
// the longer length, a missing or unreadable part counting as 0 (1.2 == 1.2.0, 1.10 > 1.9).
[[nodiscard]] int compareVersionWith(const QString& one, const QString& other);
[[nodiscard]] inline bool isVersionAtLeast(const QString& one, const QString& version)
{
    return compareVersionWith(one, version) >= 0;
}
[[nodiscard]] inline bool isVersionLessThan(const QString& one, const QString& version)
{
    return compareVersionWith(one, version) < 0;
}

// The provider's device model cut before its first "(" (no trimming), else unchanged.
[[nodiscard]] QString shortDeviceModel(const AppInfoProvider& provider);
// The comparisons with the provider's system version as the first version.
[[nodiscard]] int compareVersionWith(const AppInfoProvider& provider, const QString& version);
[[nodiscard]] bool isVersionAtLeast(const AppInfoProvider& provider, const QString& version);
[[nodiscard]] bool isVersionLessThan(const AppInfoProvider& provider, const QString& version);

} // namespace tanvex::common::utils
