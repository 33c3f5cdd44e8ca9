#pragma once

#include "shell/LifecycleSource.h"
#include "shell/ManagedEntry.h"
#include "shell/SystemExtensionManager.h"

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Task.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QQuickView;

namespace tanvex::platform {
class AnalyticsClient;
class Keychain;
} // namespace tanvex::platform

namespace tanvex::common::network {
class MtlsChallengeHandler;
}

namespace tanvex::shell {

class QVConversions;
class QVTunnel;
class SparkleUpdateManager;
class TanvexUtils;
class TunnelFramework;

// Everything the shell is built from; the program passes the real ones, tests fakes.
struct ShellEnvironment {
    std::function<std::shared_ptr<SparkleUpdateManager>()> makeUpdateManager;
    // The core's update helper over the updater.
    std::function<std::shared_ptr<MacAppUpdateHelperImpl>(std::shared_ptr<MacSparkleDelegate>)> makeUpdateHelper;
    // Binds the tunnel framework to the helper of an extension id and an application group.
    std::function<void(const QString& extensionIdentifier, const QString& appGroupIdentifier)> setupVpnManager;
    // The tunnel framework, made after setupVpnManager.
    std::function<std::shared_ptr<TunnelFramework>()> makeTunnel;
    std::shared_ptr<SystemExtensionManager> systemExtensions;
    std::shared_ptr<platform::Keychain> keychain;
    std::shared_ptr<common::network::MtlsChallengeHandler> mtls;
    std::shared_ptr<platform::AnalyticsClient> analytics;
    std::shared_ptr<ManagedEntry> entry;
    // Work that must end before the core attaches, for what the native objects then answer at
    // once (the program reads the client identity's pass phrase from the keychain here).
    std::function<common::coroutines::Task<void>()> loadBeforeAttach;
};

// The application delegate: owns the window, runs the start-up sequence, reports the process
// life cycle and asks for the packet-tunnel helper's activation, logging the outcome.
class AppDelegate final : public QObject, public SystemExtensionRequestDelegate {
    Q_OBJECT
public:
    static constexpr const char* kTeamIdentifier = "K2RW8PX5NJ";
    static constexpr qint64 kActivationDelayMs = 1000;
    static constexpr int kWindowWidth = 400;
    static constexpr int kWindowHeight = 800;

    // Creates the update manager (the updater starts now).
    explicit AppDelegate(ShellEnvironment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    void applicationDidResignActive();
    void applicationWillTerminate();
    // A later start of the program handed over to this one: the window comes to the front,
    // shown, raised and activated. Before the core has attached it comes up in front anyway.
    void bringToFront();

    ReplacementAction actionForReplacingExtension(const QString& existingVersion, const QString& newVersion) override;
    void requestNeedsUserApproval() override;
    void requestDidFinish(int result) override;
    void requestDidFail(const QString& localizedDescription) override;

    [[nodiscard]] Lifecycle& lifecycle() { return m_lifecycle; }
    [[nodiscard]] QQuickView* window() const { return m_window.get(); }
    [[nodiscard]] const std::shared_ptr<QVTunnel>& tunnel() const { return m_tunnel; }
    [[nodiscard]] const std::shared_ptr<TanvexUtils>& utils() const { return m_utils; }
    [[nodiscard]] const std::shared_ptr<SparkleUpdateManager>& updateManager() const { return m_sparkleManager; }

    // Bundle id + ".OpenVPN"; "K2RW8PX5NJ.group." + bundle id.
    [[nodiscard]] static QString extensionIdentifier();
    [[nodiscard]] static QString appGroupIdentifier();

Q_SIGNALS:
    // The packet-tunnel helper was activated.
    void requestServersAll();

private:
    // Loads the device id and the environment's start-up data, then attaches the core.
    static common::coroutines::Task<void> loadThenAttach(QPointer<AppDelegate> self);
    void attachCore();
    void requestExtensionActivation();

    ShellEnvironment m_environment;
    std::unique_ptr<QQuickView> m_window;
    std::shared_ptr<SparkleUpdateManager> m_sparkleManager;
    std::shared_ptr<MacAppUpdateHelperImpl> m_macUpdateHelper;
    LifecycleSource m_lifecycle;
    std::shared_ptr<QVTunnel> m_tunnel;
    std::shared_ptr<TanvexUtils> m_utils;
    std::shared_ptr<QVConversions> m_conversions;
    quint64 m_activationTimer = 0;
    bool m_attached = false;
    // The start-up work; cancelled with the delegate.
    common::coroutines::OwnedScope m_scope;
};

} // namespace tanvex::shell
