/*
 * Turns the application's life-cycle calls into events for the core and runs the start-up
 * sequence. The constructor makes the update manager; applicationDidFinishLaunching builds the
 * update helper, window and adapters, then launches loadThenAttach, which awaits the start-up data
 * and calls attachCore. The window is first shown there, so bringToFront depends on m_attached.
 * Separately, a timer starts the extension request, whose outcome returns through the delegate
 * methods at the end and, on completion, becomes the requestServersAll signal. An empty factory or
 * callback in ShellEnvironment skips its step.
 */
#include "shell/AppDelegate.h"

#include "shell/FirstFrameReport.h"
#include "shell/QVConversions.h"
#include "shell/QVTunnel.h"
#include "shell/ShellLog.h"
#include "shell/SparkleUpdateManager.h"
#include "shell/TanvexUtils.h"
#include "shell/TunnelFramework.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Job.h"
#include "common/core/utils/MainBundle.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickView>
#include <QScreen>
#include <QShortcut>

#include <stdexcept>

namespace tanvex::shell {

namespace {
// Throws on an empty id, since the identifiers built from it would otherwise be a bare suffix or
// prefix, such as ".OpenVPN".
QString requiredBundleIdentifier()
{
    const QString id = common::utils::mainBundle().bundleIdentifier;
    if (id.isEmpty()) {
        throw std::logic_error("The main bundle has no identifier");
    }
    return id;
}
} // namespace

AppDelegate::AppDelegate(ShellEnvironment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{
    if (m_environment.makeUpdateManager) {
        m_sparkleManager = m_environment.makeUpdateManager();
    }
}

AppDelegate::~AppDelegate()
{
    // 0 means that no timer is pending: the callback resets the field when it fires, so only a
    // timer still waiting is cancelled.
    if (m_activationTimer != 0) {
        common::coroutines::clock().cancelTimer(m_activationTimer);
    }
}

QString AppDelegate::extensionIdentifier()
{
    return requiredBundleIdentifier() + QStringLiteral(".OpenVPN");
}

QString AppDelegate::appGroupIdentifier()
{
    return QString::fromLatin1(kTeamIdentifier) + QStringLiteral(".group.") + requiredBundleIdentifier();
}

void AppDelegate::applicationWillFinishLaunching()
{
    m_lifecycle.pass({&LifecycleCallbacks::onCreate, &LifecycleCallbacks::onStart}, LifecycleState::Started);
}

void AppDelegate::applicationDidBecomeActive()
{
    m_lifecycle.pass({&LifecycleCallbacks::onResume}, LifecycleState::Resumed);
}

void AppDelegate::applicationDidResignActive()
{
    // Losing focus goes back to Started and no further; onStop is left to
    // applicationWillTerminate.
    m_lifecycle.pass({&LifecycleCallbacks::onPause}, LifecycleState::Started);
}

void AppDelegate::applicationWillTerminate()
{
    // Once the state is Destroyed a repeated call ends here, so onStop and onDestroy are not sent
    // twice.
    if (m_lifecycle.state() == LifecycleState::Destroyed) {
        return;
    }
    m_lifecycle.pass({&LifecycleCallbacks::onStop, &LifecycleCallbacks::onDestroy}, LifecycleState::Destroyed);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // 1-3: the core's update helper, told of every readiness change.
    if (m_environment.makeUpdateHelper) {
        // The manager is null here when the environment has no makeUpdateManager; the helper is
        // still made, but gets no readiness callback.
        auto helper = m_environment.makeUpdateHelper(m_sparkleManager);
        if (m_sparkleManager) {
            // The helper holds the manager: the manager's callback must not hold the helper.
            m_sparkleManager->setOnUpdateReady([weak = std::weak_ptr(helper)](bool ready) {
                if (const auto helper = weak.lock()) {
                    helper->setUpdateReady(ready);
                }
            });
        }
        m_macUpdateHelper = std::move(helper);
    }
    // 4: the activation request of the packet-tunnel helper, a second from now.
    QPointer<AppDelegate> self(this);
    // The callback may outlive the delegate, so it goes through the QPointer, which is null by
    // then. It clears the id before the request because the timer is already spent.
    m_activationTimer = common::coroutines::clock().startTimer(kActivationDelayMs, [self]() {
        if (self) {
            self->m_activationTimer = 0;
            self->requestExtensionActivation();
        }
    });
    // 5: the tunnel framework bound to the helper.
    if (m_environment.setupVpnManager) {
        // Keep this ahead of makeTunnel below, which is to be called once the framework is bound.
        m_environment.setupVpnManager(extensionIdentifier(), appGroupIdentifier());
    }
    // 6: the window.
    m_window = std::make_unique<QQuickView>();
    m_window->setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMinimizeButtonHint);
    m_window->setResizeMode(QQuickView::SizeRootObjectToView);
    m_window->resize(kWindowWidth, kWindowHeight);
    // Minimum and maximum both equal the initial size, which fixes the window at 400 by 800.
    m_window->setMinimumSize(QSize(kWindowWidth, kWindowHeight));
    m_window->setMaximumSize(QSize(kWindowWidth, kWindowHeight));
    m_window->setTitle(QString());
    // Ctrl+Q quits, as the window's close button does (the last window closed ends the program).
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), m_window.get());
    QObject::connect(quit, &QShortcut::activated, m_window.get(), &QWindow::close);
    if (QScreen* screen = m_window->screen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window in the area left free by docks and panels. For an area of 1440 by 900
        // at the origin, center() is (719, 449) and the position becomes (519, 49).
        m_window->setPosition(area.center() - QPoint(kWindowWidth / 2, kWindowHeight / 2));
    }
    // 8-9: the adapters.
    m_utils = std::make_shared<TanvexUtils>(m_environment.keychain, m_environment.mtls);
    if (m_environment.makeTunnel) {
        if (auto framework = m_environment.makeTunnel()) {
            m_tunnel = QVTunnel::create(std::move(framework), m_utils, extensionIdentifier());
        }
    }
    m_conversions = std::make_shared<QVConversions>(m_environment.analytics);
    // 10-11 once the device id is loaded: the core answers from memory, nothing waits for the
    // keychain on the main thread.
    m_scope->launch([self = QPointer<AppDelegate>(this)]() { return loadThenAttach(self); });
}

common::coroutines::Task<void> AppDelegate::loadThenAttach(QPointer<AppDelegate> self)
{
    if (!self) {
        co_return;
    }
    // Both are copied before the first co_await: the delegate can be destroyed while the coroutine
    // is suspended, and its members with it. For the same reason self is tested again before
    // attachCore.
    const std::shared_ptr<TanvexUtils> utils = self->m_utils;
    const std::function<common::coroutines::Task<void>()> load = self->m_environment.loadBeforeAttach;
    try {
        // An exception here skips load() as well; unless it is a cancellation, attachCore still
        // follows.
        co_await TanvexUtils::loadDeviceId(utils);
        if (load) {
            co_await load();
        }
    } catch (const common::coroutines::CancelledError&) {
        // Passed on, so that a cancelled start-up ends here without attaching the core.
        throw;
    } catch (const std::exception& e) {
        // The window still comes up; whatever needs the missing data reports it there.
        shellLog(QStringLiteral("Start-up: loading failed: ") + QString::fromUtf8(e.what()));
    }
    if (self) {
        self->attachCore();
    }
}

void AppDelegate::attachCore()
{
    // 10: the core takes over the window's content.
    if (m_environment.entry) {
        // The window and life cycle are passed as raw pointers and stay owned by this delegate.
        // readyUpdatePath holds the update manager weakly, so it does not extend the manager's
        // life and answers nullopt once the manager is gone.
        m_environment.entry->attachWindow(AttachArguments{
            .window = m_window.get(),
            .lifecycle = &m_lifecycle,
            .openVPN = m_tunnel,
            .appleUtils = m_utils,
            .firebase = m_conversions,
            .macAppUpdateHelper = m_macUpdateHelper,
            .mtls = m_environment.mtls,
            .keychain = m_environment.keychain,
            .readyUpdatePath = [manager =
                                    std::weak_ptr<SparkleUpdateManager>(m_sparkleManager)]() -> std::optional<QString> {
                const auto owner = manager.lock();
                return owner ? owner->readyUpdatePath() : std::nullopt;
            },
        });
    }
    // 11: front and key.
    reportFirstFrameWhenAsked(*m_window);
    m_attached = true;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void AppDelegate::bringToFront()
{
    // This also protects m_window, which is null until applicationDidFinishLaunching has made it.
    // Nothing needs to be remembered for later, as attachCore raises and activates the window
    // itself.
    if (!m_attached) {
        shellLog(QStringLiteral("Another start of the program: the window comes to the front when it is ready"));
        return;
    }
    // Out of the dock, as it was: maximised or full screen stays so (show() would make it normal).
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->setVisible(true);
    m_window->raise();
    m_window->requestActivate();
    shellLog(QStringLiteral("Another start of the program: the window was brought to the front"));
}

void AppDelegate::requestExtensionActivation()
{
    // Without a systemExtensions object no request is submitted, so none of the outcome methods
    // below is called through this path.
    if (m_environment.systemExtensions) {
        m_environment.systemExtensions->submitActivationRequest(extensionIdentifier(), this);
    }
}

SystemExtensionRequestDelegate::ReplacementAction AppDelegate::actionForReplacingExtension(
    const QString& existingVersion, const QString& newVersion)
{
    // The versions serve the log only: the answer is Replace whether the new one is higher, equal
    // or lower.
    shellLog(QStringLiteral("SystemExtensionInstaller: Allowing replacement of version %1 with version %2")
                 .arg(existingVersion, newVersion));
    return ReplacementAction::Replace;
}

void AppDelegate::requestNeedsUserApproval()
{
    shellLog(QStringLiteral("SystemExtensionInstaller: Error: Installation requires user approval"));
}

void AppDelegate::requestDidFinish(int result)
{
    // The result is a plain int, so a value that matches neither Result case lands in default and
    // is logged. Only Completed emits requestServersAll; when a reboot is still needed, listeners
    // are not told that the helper is active.
    switch (result) {
    case static_cast<int>(Result::Completed):
        shellLog(QStringLiteral("SystemExtensionInstaller: Installed successfully"));
        Q_EMIT requestServersAll();
        break;
    case static_cast<int>(Result::WillCompleteAfterReboot):
        shellLog(QStringLiteral("SystemExtensionInstaller: Error: Installation requires reboot"));
        break;
    default: shellLog(QStringLiteral("SystemExtensionInstaller: Error: Installation result unexpected"));
    }
}

void AppDelegate::requestDidFail(const QString& localizedDescription)
{
    // A failure ends in the log: no signal is emitted and no new request is submitted from here.
    shellLog(QStringLiteral("SystemExtensionInstaller: Error: Installation failed: ") + localizedDescription);
}

} // namespace tanvex::shell
