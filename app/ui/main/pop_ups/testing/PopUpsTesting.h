#pragma once

// Test doubles of what the main pop-ups read: an identity of a chosen platform and an update
// manager whose offer the test sets.

#include "common/core/coroutines/StateFlow.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/utils/Platform.h"

#include <memory>

namespace tanvex::app::testing {

// The desktop app's identity on `platform`, optionally a TV one.
class PlatformIdentity final : public common::utils::AppIdentity {
public:
    explicit PlatformIdentity(common::utils::Platform platform, bool tv = false, QString version = QStringLiteral("1.2.3"))
        : m_platform(platform), m_tv(tv), m_version(std::move(version))
    {
    }
    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return m_version; }
    QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    common::utils::ConfigScheme configScheme() const override { return common::utils::StandardConfigScheme{}; }
    common::utils::Platform platform() const override { return m_platform; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }
    bool isTv() const override { return m_tv; }

private:
    common::utils::Platform m_platform;
    bool m_tv;
    QString m_version;
};

// Makes it the process's identity.
std::shared_ptr<const PlatformIdentity> useIdentity(common::utils::Platform platform, bool tv = false);

// The offer is whatever the test sets; handleUpdate is counted.
class FakeAppUpdateManager final : public common::remote_config::AppUpdateManager {
public:
    [[nodiscard]] common::coroutines::StateFlow<std::optional<common::remote_config::InAppUpdateModel>> inAppUpdate()
        const override
    {
        return offer.asStateFlow();
    }
    void handleUpdate() override { ++updates; }

    void offerUpdate(common::remote_config::InAppUpdateModel::InAppUpdateMethod method,
                     QString version = QStringLiteral("2.0.0"))
    {
        offer.setValue(common::remote_config::InAppUpdateModel{method, QStringLiteral("https://example.test/download"),
                                                                std::move(version)});
    }

    common::coroutines::MutableStateFlow<std::optional<common::remote_config::InAppUpdateModel>> offer{std::nullopt};
    int updates = 0;
};

} // namespace tanvex::app::testing
