#pragma once

#include "common/core/accel/IOSAccelManager.h"
#include "common/core/accel/KeychainUtils.h"
#include "common/core/di/Module.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "common/core/network/mtls/MtlsChallengeHandler.h"
#include "common/core/remote_config/update/MacAppUpdateHelper.h"
#include "common/core/tracking/conversions/FakeFBCore.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/NativeAppleUtils.h"
#include "platform/browser/DesktopOpener.h"
#include "platform/keychain/Keychain.h"
#include "platform/loginitem/LoginItems.h"
#include "common/core/coroutines/Dispatch.h"
#include "platform/sysext/HelperStarter.h"
#include "platform/sysext/SystemExtensionManager.h"
#include "platform/tunnel/TunnelProviderPreferences.h"
#include "platform/vpnprofile/tests/FakeVPNProfileManager.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace tanvex::testbed {

// The macOS identity of the testbed; the fake service is started with its configuration key and
// name (FakeService).
class TestbedIdentity final : public common::utils::AppIdentity {
public:
    static constexpr const char* kConfigKey = "testbed-config-key-0123456789";

    [[nodiscard]] qint32 analyticsProjectId() const override { return 830; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return QStringLiteral("2.3.0"); }
    [[nodiscard]] QString configAuthorizationKey() const override { return QString::fromLatin1(kConfigKey); }
    [[nodiscard]] common::utils::ConfigScheme configScheme() const override
    {
        return common::utils::LegacyConfigScheme{QStringLiteral("cfg_1.0")};
    }
    [[nodiscard]] bool hasWhiteLogic() const override { return false; }
    [[nodiscard]] common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    [[nodiscard]] QString platformMetricKey() const override { return QStringLiteral("MacOS"); }
    [[nodiscard]] QString versionSuffix() const override { return QString(); }
    [[nodiscard]] common::coroutines::Task<std::optional<QString>> defaultMainConfig() const override;
};

// A tunnel adapter that is idle and refuses to configure.
class IdleAccel final : public common::accel::IOSAccelManager {
public:
    [[nodiscard]] qint64 currentState() const override { return 1; }
    [[nodiscard]] StatusCallback statusCallback() const override { return m_callback; }
    void setStatusCallback(StatusCallback callback) override { m_callback = std::move(callback); }
    void addErrorLogger(Logger) override {}
    void addLogger(Logger) override {}
    void configure(QString, QString, QString, std::function<void(ConfigureOutcome)> done) override
    {
        done({ConfigureOutcome::Status::Unreachable, {}});
    }
    void connect(std::function<void(std::optional<QString>)>) override {}
    void disconnect(std::function<void()> done) override { done(); }

private:
    StatusCallback m_callback;
};

class FixedNativeUtils final : public common::utils::NativeAppleUtils {
public:
    explicit FixedNativeUtils(QString deviceId) : m_deviceId(std::move(deviceId)) {}
    QString deviceId() override { return m_deviceId; }
    QString format(const QString& text, const QStringList&) override { return text; }
    std::optional<QByteArray> gunzip(const QByteArray&) override { return std::nullopt; }

private:
    QString m_deviceId;
};

// An updater with nothing to install.
class NoUpdates final : public common::remote_config::MacAppUpdateHelper {
public:
    [[nodiscard]] common::coroutines::StateFlow<bool> updateReady() const override { return m_ready; }
    void startDownloadingIfNotInProgress() override { ++downloadRequests; }
    void update() override {}
    int downloadRequests = 0;

private:
    common::coroutines::MutableStateFlow<bool> m_ready{false};
};

// Links the program would hand to the desktop, kept instead; the desktop takes them unless
// `answer` says otherwise (false: no program on it opens them).
class RecordingOpener final : public platform::browser::DesktopOpener {
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
    bool openFolder(const QString& path) override
    {
        folders.append(path);
        return answer;
    }
    QList<QUrl> opened;
    QStringList folders;
    bool answer = true;
};

class NoSavePanel final : public platform::browser::SavePanel {
public:
    void chooseSaveFile(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

// The helper's answer to an activation request: none by default (the request never hears back),
// or whether it is reachable once `reachable` is set.
class NoExtensions final : public platform::sysext::SystemExtensionManager {
public:
    void submitActivationRequest(const QString&,
                                 std::weak_ptr<platform::sysext::SystemExtensionRequestDelegate> delegate) override
    {
        ++requests;
        if (!reachable) {
            return;
        }
        common::coroutines::postToMain([delegate, answer = *reachable]() {
            if (auto d = delegate.lock()) {
                if (answer) {
                    d->requestDidFinishWithResult(platform::sysext::RequestResult::Completed);
                } else {
                    d->requestNeedsUserApproval();
                }
            }
        });
    }
    std::optional<bool> reachable;
    int requests = 0;
};

// Starting the helper as the desktop would, kept instead: answers `outcome`.
class RecordingHelperStarter final : public platform::sysext::HelperStarter {
public:
    void start(std::function<void(Outcome)> done) override
    {
        ++starts;
        common::coroutines::postToMain([done = std::move(done), o = outcome]() { done(o); });
    }
    [[nodiscard]] QString manualCommand() const override { return command; }
    [[nodiscard]] bool listens() const override { return false; }
    Outcome outcome = Outcome::ByHand;
    QString command = QStringLiteral("sudo /usr/local/libexec/com.corvane.pyrelle.OpenVPN --allow-user tester");
    int starts = 0;
};

class DeniedNotifications final : public platform::sysext::NotificationCenter {
public:
    void requestAuthorization(int, std::function<void(bool)> done) override { done(false); }
};

// Login items the program would register with the desktop, kept instead.
class RecordingLoginItems final : public platform::loginitem::LoginItems {
public:
    bool setEnabled(const QString& bundleIdentifier, bool enabled) override
    {
        calls.append({bundleIdentifier, enabled});
        return answer;
    }
    QList<std::pair<QString, bool>> calls;
    bool answer = true;
};

class NoTunnelProfiles final : public platform::tunnel::TunnelProviderPreferences {
public:
    void loadAllFromPreferences(
        std::function<void(std::vector<std::shared_ptr<platform::tunnel::TunnelProviderConnection>>,
                           std::optional<platform::tunnel::TunnelError>)>
            done) override
    {
        done({}, std::nullopt);
    }
};

// What the native shell and the operating system hand the core, as the testbed's module
// registers it: the shell's objects (tunnel adapter, analytics adapter, native utilities, app
// identity, the window, updater) and the platform's (the network path: connected, no tunnel,
// whatever this machine's routes and network manager say; mutual-TLS answers, keychain, tunnel
// profiles, VPN profile, desktop links, save panel, system extensions, notifications, login
// items). The window is made when it is first asked for (it needs a QGuiApplication) and never
// shown. Tests reach the fakes
// here to see what the core did with them.
struct PlatformEdge {
    // `mtls`: the client identity and pinned authorities (none: no identity, nothing pinned).
    PlatformEdge(QString deviceId, common::network::MtlsBundle mtls);

    // Registers every object as a singleton of the type the core asks for.
    void registerIn(common::di::Module& module) const;

    std::shared_ptr<TestbedIdentity> identity = std::make_shared<TestbedIdentity>();
    std::shared_ptr<IdleAccel> accel = std::make_shared<IdleAccel>();
    std::shared_ptr<common::tracking::FakeFBCore> fbCore = std::make_shared<common::tracking::FakeFBCore>();
    std::shared_ptr<FixedNativeUtils> nativeUtils;
    std::shared_ptr<NoUpdates> updates = std::make_shared<NoUpdates>();
    std::shared_ptr<common::network::testing::FakeConnectivity> connectivity =
        std::make_shared<common::network::testing::FakeConnectivity>();
    std::shared_ptr<common::network::MtlsChallengeHandler> mtls;
    std::shared_ptr<platform::InMemoryKeychain> keychain = std::make_shared<platform::InMemoryKeychain>();
    std::shared_ptr<common::accel::KeychainUtils> keychainUtils;
    std::shared_ptr<NoTunnelProfiles> tunnelProfiles = std::make_shared<NoTunnelProfiles>();
    std::shared_ptr<platform::vpnprofile::testing::FakeVPNProfileManager> vpnProfiles =
        std::make_shared<platform::vpnprofile::testing::FakeVPNProfileManager>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::shared_ptr<NoSavePanel> savePanel = std::make_shared<NoSavePanel>();
    std::shared_ptr<platform::browser::NoSharePicker> sharePicker =
        std::make_shared<platform::browser::NoSharePicker>();
    std::shared_ptr<NoExtensions> extensions = std::make_shared<NoExtensions>();
    std::shared_ptr<RecordingHelperStarter> helperStarter = std::make_shared<RecordingHelperStarter>();
    std::shared_ptr<DeniedNotifications> notifications = std::make_shared<DeniedNotifications>();
    std::shared_ptr<RecordingLoginItems> loginItems = std::make_shared<RecordingLoginItems>();
};

} // namespace tanvex::testbed
