/*
 * Reads the version and environment from the main bundle on each call, and names a device config
 * key only on Apple silicon, which is determined once per process.
 */
#include "common/presentation/platform/MacOSAppIdentity.h"

#include "common/core/utils/MainBundle.h"

#include <QtGlobal>

namespace tanvex::common::presentation {

QString MacOSAppIdentity::applicationVersion() const
{
    return utils::mainBundleInfoEntry(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("null"));
}

utils::Environment MacOSAppIdentity::environment() const
{
    return utils::environmentOf(utils::mainBundleInfoEntry(QStringLiteral("AppEnv")));
}

QStringList MacOSAppIdentity::deviceConfigKeys() const
{
    if (isAppleSiliconHardware()) {
        return {apiKey() + QStringLiteral("_silicon")};
    }
    return {};
}

bool appleSiliconFrom(bool runsAsArm64, std::optional<int> translated)
{
    // An empty optional never equals 1, so (false, none) and (false, 0) give false, while (false,
    // 1) gives true.
    return runsAsArm64 || translated == 1;
}

bool isAppleSiliconHardware()
{
#if defined(Q_PROCESSOR_ARM_64)
    constexpr bool arm64 = true;
#else
    constexpr bool arm64 = false;
#endif
    // Linux has no translation report; a function-local static is initialised once, under a lock.
    static const bool silicon = appleSiliconFrom(arm64, std::nullopt);
    return silicon;
}

} // namespace tanvex::common::presentation
