/*
 * Builds the testbed's platform objects and registers them for injection. Apart from the window,
 * the module hands out the same instances that the struct's fields hold, so a test can change or
 * inspect a fake while the core uses it.
 */
#include "tests/support/registry_testbed/PlatformEdge.h"

#include "common/core/di/Registry.h"

#include <QQuickWindow>

namespace tanvex::testbed {

// Finishes at once with no value, so this identity offers no default configuration.
common::coroutines::Task<std::optional<QString>> TestbedIdentity::defaultMainConfig() const
{
    co_return std::nullopt;
}

// keychainUtils is built from keychain, which must therefore stay declared before it in the
// struct: members are initialized in declaration order.
PlatformEdge::PlatformEdge(QString deviceId, common::network::MtlsBundle bundle)
    : nativeUtils(std::make_shared<FixedNativeUtils>(std::move(deviceId))),
      mtls(std::make_shared<common::network::MtlsChallengeHandler>(std::move(bundle), [](const QString&) {})),
      keychainUtils(std::make_shared<common::accel::KeychainUtils>(keychain, QStringLiteral("com.corvane.pyrelle")))
{
}

// The factories hold copies of the shared pointers, so the registered objects live on even if this
// struct goes first.
void PlatformEdge::registerIn(common::di::Module& m) const
{
    using namespace common;
    // T is deduced from the pointer passed in and becomes the registered type. The casts below
    // thus choose the interface; without one, a fake would be registered under its own class.
    const auto single = [&m]<class T>(std::shared_ptr<T> object) { m.single<T>([object] { return object; }); };
    single(std::static_pointer_cast<accel::IOSAccelManager>(accel));
    single(std::static_pointer_cast<tracking::FBCore>(fbCore));
    single(std::static_pointer_cast<utils::NativeAppleUtils>(nativeUtils));
    single(std::static_pointer_cast<utils::AppIdentity>(identity));
    m.single<QQuickWindow>([] { return std::make_shared<QQuickWindow>(); });
    single(std::static_pointer_cast<remote_config::MacAppUpdateHelper>(updates));
    // Made at the start, as the platform's own is.
    m.single<network::Connectivity>([c = connectivity] { return std::static_pointer_cast<network::Connectivity>(c); },
                                    {.createdAtStart = true});
    single(mtls);
    single(std::static_pointer_cast<platform::Keychain>(keychain));
    single(keychainUtils);
    single(std::static_pointer_cast<platform::tunnel::TunnelProviderPreferences>(tunnelProfiles));
    single(std::static_pointer_cast<platform::vpnprofile::VPNProfileManager>(vpnProfiles));
    single(std::static_pointer_cast<platform::browser::DesktopOpener>(opener));
    single(std::static_pointer_cast<platform::browser::SavePanel>(savePanel));
    single(std::static_pointer_cast<platform::browser::SharePicker>(sharePicker));
    single(std::static_pointer_cast<platform::sysext::SystemExtensionManager>(extensions));
    single(std::static_pointer_cast<platform::sysext::HelperStarter>(helperStarter));
    single(std::static_pointer_cast<platform::sysext::NotificationCenter>(notifications));
    single(std::static_pointer_cast<platform::loginitem::LoginItems>(loginItems));
}

} // namespace tanvex::testbed
