/*
 * Supplies a fixed application identity whose platform is macOS, for tests of code that asks for
 * the running platform. The other values are plain fillers that satisfy the interface.
 */
#pragma once

#include "common/core/utils/Platform.h"

#include <memory>

namespace tanvex::common::icons::fixtures {

// The running platform of these tests is macOS, as in the program.
class MacIdentity final : public utils::AppIdentity {
public:
    qint32 analyticsProjectId() const override { return 830; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    utils::ConfigScheme configScheme() const override { return utils::StandardConfigScheme{}; }
    utils::Platform platform() const override { return utils::Platform::MacOS; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }
};

// Call this before using a function from usedIcons() or vector(), since those pick the drawing by
// the current identity. Each call installs a new object, so it can be repeated.
inline void useMacIdentity()
{
    utils::setIdentity(std::make_shared<MacIdentity>());
}

} // namespace tanvex::common::icons::fixtures
