/*
 * Runs an AppDelegate through launch, activation, focus changes, a later start and termination,
 * and checks what reaches the entry, the window and the log. The fixture fills a ShellEnvironment
 * with fakes; a test that needs something else replaces that member of env before it builds the
 * delegate. Most tests then call will-finish and did-finish themselves, in that order, while the
 * quit tests leave the launch to Application::run. The one-second activation delay runs on a
 * virtual clock, whereas keychain answers and window states arrive through the real event loop and
 * have to be pumped.
 */
#include "shell/AppDelegate.h"
#include "shell/Application.h"
#include "MissingTunnelFramework.h"
#include "shell/QVTunnel.h"
#include "shell/SparkleUpdateManager.h"

#include "ShellLogCapture.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/MainBundle.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/keychain/Keychain.h"
#include "platform/keychain/testing/ScriptedKeychain.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace tanvex::shell;
using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::common::coroutines::Task;
using tanvex::platform::testing::ScriptedKeychain;

namespace {

// Keeps the callbacks in the order they came, so comparing the whole list catches a missing,
// repeated or swapped one.
class RecordingObserver : public LifecycleCallbacks {
public:
    void onCreate() override { log.push_back(QStringLiteral("onCreate")); }
    void onStart() override { log.push_back(QStringLiteral("onStart")); }
    void onResume() override { log.push_back(QStringLiteral("onResume")); }
    void onPause() override { log.push_back(QStringLiteral("onPause")); }
    void onStop() override { log.push_back(QStringLiteral("onStop")); }
    void onDestroy() override { log.push_back(QStringLiteral("onDestroy")); }
    QStringList log;
};

// Subscribes its observer when the core is attached, the way the core does.
class SubscribingEntry final : public ManagedEntry {
public:
    void attachWindow(const AttachArguments& arguments) override
    {
        // Kept past the call for later comparison. The copy also shares ownership of what was
        // handed over, so a test about object lifetimes has to clear it.
        attached = arguments;
        arguments.lifecycle->subscribe(observer);
        stateAtAttach = arguments.lifecycle->state();
    }
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
    AttachArguments attached;
    LifecycleState stateAtAttach = LifecycleState::Initialized;
};

// Asks for the device id when it is attached, as the core does, and notes what that cost.
class DeviceIdEntry final : public ManagedEntry {
public:
    // The order list is held by reference and has to outlive this entry.
    explicit DeviceIdEntry(std::shared_ptr<ScriptedKeychain> keychain, QStringList& order)
        : m_keychain(std::move(keychain)), m_order(order)
    {
    }
    void attachWindow(const AttachArguments& arguments) override
    {
        // Noted before the id is asked for, so the list shows what had already happened when the
        // attach began.
        m_order.push_back(QStringLiteral("attached"));
        // The launch has already used the keychain by now, so only the difference counts: 3 calls
        // before and 3 after give 0.
        const int callsBefore = m_keychain->calls;
        // Shared with the timer's lambda, because the timer normally fires after this method has
        // returned and its locals are gone.
        const auto turned = std::make_shared<bool>(false);
        // A zero timer fires on the next turn of the event loop. If deviceId() waited in a nested
        // loop, the flag would already be set when it is read below.
        QTimer::singleShot(0, qApp, [turned]() { *turned = true; });
        deviceId = arguments.appleUtils->deviceId();
        keychainCallsDuringTheCall = m_keychain->calls - callsBefore;
        eventLoopTurnedDuringTheCall = *turned;
    }
    QString deviceId;
    // Starts at -1, so a test that expects 0 also fails when the entry was never attached.
    int keychainCallsDuringTheCall = -1;
    bool eventLoopTurnedDuringTheCall = false;

private:
    std::shared_ptr<ScriptedKeychain> m_keychain;
    QStringList& m_order;
};

// Answers each activation request with a scripted outcome.
class ScriptedExtensions final : public SystemExtensionManager {
public:
    void submitActivationRequest(const QString& extensionIdentifier, SystemExtensionRequestDelegate* delegate) override
    {
        requested.push_back(extensionIdentifier);
        // Without an outcome the request is recorded and stays unanswered, as in the tests that
        // don't look at activation.
        if (outcome) {
            // Answers inside the submit call, so the result is logged by the time the clock's
            // advance returns.
            outcome(*delegate);
        }
    }
    QStringList requested;
    std::function<void(SystemExtensionRequestDelegate&)> outcome;
};

// The base of all the tests here. Its members are built before the constructor body runs, so entry
// and extensions exist when env takes them, and they outlive a delegate made in a test body.
class AppDelegateTest : public ::testing::Test {
protected:
    AppDelegateTest()
    {
        // The extension identifier and the group that the launch test expects are both built
        // around this bundle id, so changing it changes those strings too.
        tanvex::common::utils::setMainBundle({QStringLiteral("com.corvane.pyrelle"), {}});
        // Joins both arguments with a bar, so one string comparison checks their values and their
        // order.
        env.setupVpnManager = [this](const QString& extension, const QString& group) {
            setupCalls.push_back(extension + QLatin1Char('|') + group);
        };
        // The helper takes over the pointer and so becomes an owner of the delegate it is given;
        // TheUpdateManagerEndsWithTheDelegate depends on who holds whom here.
        env.makeUpdateHelper = [](std::shared_ptr<MacSparkleDelegate> d) {
            return std::make_shared<MacAppUpdateHelperImpl>(std::move(d));
        };
        env.makeTunnel = [] { return std::make_shared<MissingTunnelFramework>(); };
        env.systemExtensions = extensions;
        env.keychain = std::make_shared<tanvex::platform::InMemoryKeychain>();
        env.analytics = std::make_shared<tanvex::platform::RecordingAnalyticsClient>();
        env.entry = entry;
    }

    // Declared first, so it is in place before the other members and is the last of them to go.
    ScopedVirtualClock clock;
    std::shared_ptr<SubscribingEntry> entry = std::make_shared<SubscribingEntry>();
    std::shared_ptr<ScriptedExtensions> extensions = std::make_shared<ScriptedExtensions>();
    QStringList setupCalls;
    ShellEnvironment env;
};

} // namespace

TEST_F(AppDelegateTest, LaunchBuildsTheWindowBindsTheTunnelAndAttachesTheCore)
{
    AppDelegate delegate(env);
    // Construction alone reaches Created, so an observer that subscribes at attach is too late for
    // onCreate.
    EXPECT_EQ(delegate.lifecycle().state(), LifecycleState::Created);
    delegate.applicationWillFinishLaunching();
    EXPECT_EQ(delegate.lifecycle().state(), LifecycleState::Started);
    delegate.applicationDidFinishLaunching();

    // Comparing the whole list also proves that the setup ran just once.
    EXPECT_EQ(setupCalls, QStringList{"com.corvane.pyrelle.OpenVPN|K2RW8PX5NJ.group.com.corvane.pyrelle"});
    QQuickView* window = delegate.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(400, 800));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->title().isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(entry->attached.window, window);
    // Both sides are compared as pointers to the same base class, since a base pointer may differ
    // in address from the derived one.
    EXPECT_EQ(entry->attached.openVPN.get(),
              static_cast<tanvex::common::accel::IOSAccelManager*>(delegate.tunnel().get()));
    EXPECT_NE(entry->attached.appleUtils, nullptr);
    EXPECT_NE(entry->attached.firebase, nullptr);
    EXPECT_NE(entry->attached.macAppUpdateHelper, nullptr);
    // The core subscribed after will-finish: it saw neither onCreate nor onStart.
    EXPECT_TRUE(entry->observer->log.isEmpty());

    delegate.applicationDidBecomeActive();
    EXPECT_EQ(delegate.lifecycle().state(), LifecycleState::Resumed);
    delegate.applicationDidResignActive();
    EXPECT_EQ(delegate.lifecycle().state(), LifecycleState::Started);
    delegate.applicationDidBecomeActive();
    delegate.applicationWillTerminate();
    EXPECT_EQ(delegate.lifecycle().state(), LifecycleState::Destroyed);
    // Terminating while Resumed goes straight to onStop: the one onPause comes from the resign in
    // between, and none is added before the end.
    EXPECT_EQ(entry->observer->log, (QStringList{"onResume", "onPause", "onResume", "onStop", "onDestroy"}));
}

// The core's update helper holds the update manager, which tells it of updates: the two must not
// hold each other, or neither ends with the program.
TEST_F(AppDelegateTest, TheUpdateManagerEndsWithTheDelegate)
{
    // Watches the manager without owning it, so it can't keep alive what it is meant to see end.
    std::weak_ptr<SparkleUpdateManager> manager;
    env.makeUpdateManager = [&manager] {
        auto made = std::make_shared<SparkleUpdateManager>(tanvex::platform::updater::UpdaterOptions{}, QString(),
                                                           [] { return std::optional<QString>(); });
        // Once the factory returns, its local pointer is gone and only the program's own objects
        // keep the manager alive.
        manager = made;
        return made;
    };
    {
        AppDelegate delegate(env);
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        // Proves that the factory ran and something holds the result. An empty weak pointer counts
        // as expired too, so the last check would otherwise pass without a manager.
        ASSERT_FALSE(manager.expired());
        delegate.applicationWillTerminate();
    }
    entry->attached = {}; // the core lets go of what it was handed
    EXPECT_TRUE(manager.expired()) << "the update manager outlives the program's delegate and core";
}

TEST_F(AppDelegateTest, TheWindowDrawsItsEmptySceneAtFullSize)
{
    AppDelegate delegate(env);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    const QImage image = delegate.window()->grabWindow();
    // Stops here when nothing could be rendered, because the pixel reads below need a real image.
    ASSERT_FALSE(image.isNull());
    // The image is in device pixels: at a ratio of 2, the 400 by 800 window gives 800 by 1600.
    EXPECT_EQ(image.size(), QSize(400, 800) * delegate.window()->devicePixelRatio());
    // Until the core attaches its root, the scene is one plain colour.
    const QRgb corner = image.pixel(0, 0);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), corner);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), corner);
}

TEST_F(AppDelegateTest, TheActivationRequestFollowsOneSecondAfterLaunch)
{
    ShellLogCapture logs;
    // Result 0 is the one that counts as installed: it logs success and raises requestServersAll.
    extensions->outcome = [](SystemExtensionRequestDelegate& d) { d.requestDidFinish(0); };
    AppDelegate delegate(env);
    QSignalSpy servers(&delegate, &AppDelegate::requestServersAll);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    // Stops one millisecond short, so the two advances pin the delay to exactly 1000 ms.
    clock->advanceBy(999);
    EXPECT_TRUE(extensions->requested.isEmpty());
    clock->advanceBy(1);
    EXPECT_EQ(extensions->requested, QStringList{"com.corvane.pyrelle.OpenVPN"});
    EXPECT_EQ(servers.count(), 1);
    EXPECT_EQ(logs.lines(), QStringList{"SystemExtensionInstaller: Installed successfully"});
}

// One scripted answer, with the exact log lines and the number of requestServersAll signals it
// must lead to.
struct ActivationCase {
    const char* name;
    std::function<void(SystemExtensionRequestDelegate&)> outcome;
    QStringList lines;
    int requestServersAll;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it has to stay in the namespace of ActivationCase.
void PrintTo(const ActivationCase& c, std::ostream* os)
{
    *os << c.name;
}

class ActivationOutcomeTest : public AppDelegateTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationOutcomeTest, IsOnlyLogged)
{
    ShellLogCapture logs;
    extensions->outcome = GetParam().outcome;
    AppDelegate delegate(env);
    QSignalSpy servers(&delegate, &AppDelegate::requestServersAll);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    clock->advanceBy(1000);
    EXPECT_EQ(logs.lines(), GetParam().lines);
    EXPECT_EQ(servers.count(), GetParam().requestServersAll);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ActivationOutcomeTest,
    ::testing::Values(
        ActivationCase{"ApprovalThenSuccess",
                       [](SystemExtensionRequestDelegate& d) {
                           // Asking for approval doesn't end the request: the result that follows
                           // still counts, which gives two lines and one signal.
                           d.requestNeedsUserApproval();
                           d.requestDidFinish(0);
                       },
                       {"SystemExtensionInstaller: Error: Installation requires user approval",
                        "SystemExtensionInstaller: Installed successfully"},
                       1},
        ActivationCase{"Reboot",
                       [](SystemExtensionRequestDelegate& d) { d.requestDidFinish(1); },
                       {"SystemExtensionInstaller: Error: Installation requires reboot"},
                       0},
        ActivationCase{"Unexpected",
                       [](SystemExtensionRequestDelegate& d) { d.requestDidFinish(7); },
                       {"SystemExtensionInstaller: Error: Installation result unexpected"},
                       0},
        ActivationCase{"Failed",
                       [](SystemExtensionRequestDelegate& d) { d.requestDidFail(QStringLiteral("gone")); },
                       {"SystemExtensionInstaller: Error: Installation failed: gone"},
                       0},
        ActivationCase{"OlderReplacement",
                       [](SystemExtensionRequestDelegate& d) {
                           // The installed version comes first and the offered one second, so even
                           // going from 2.0 back to 1.0 is allowed. No result follows, hence no
                           // signal.
                           EXPECT_EQ(d.actionForReplacingExtension(QStringLiteral("2.0"), QStringLiteral("1.0")),
                                     SystemExtensionRequestDelegate::ReplacementAction::Replace);
                       },
                       {"SystemExtensionInstaller: Allowing replacement of version 2.0 with version 1.0"},
                       0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, AMissingHelperIsReportedByTheActivationAndTheConnectCallback)
{
    ShellLogCapture logs;
    // Replaces the scripted extensions with the helper-based activation and points it at a socket
    // path that doesn't exist, so the request fails by itself.
    env.systemExtensions = std::make_shared<HelperServiceActivation>(
        [](const QString& id) { return QStringLiteral("/nonexistent/%1/tunnel.sock").arg(id); });
    AppDelegate delegate(env);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    clock->advanceBy(1000);
    // An assertion rather than an expectation, since front() on an empty list is undefined.
    ASSERT_EQ(logs.lines().size(), 1);
    EXPECT_TRUE(logs.lines().front().startsWith("SystemExtensionInstaller: Error: Installation failed: "));
    // Stays empty if the callback never runs, and the comparison then fails. It is checked right
    // after connect(), so the answer has to come before that call returns.
    std::optional<QString> error;
    delegate.tunnel()->connect([&](const std::optional<QString>& text) { error = text; });
    EXPECT_EQ(error, QString::fromLatin1(MissingTunnelFramework::kMissingHelperText));
}

// Ctrl+Q did nothing; a desktop program quits with it, as with its window's close button.
class AppDelegateQuitTest : public AppDelegateTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AppDelegateQuitTest, ClosingTheWindowEndsTheProgramWithStopThenDestroy)
{
    // Compares the text; comparing the two char pointers would only compare addresses.
    const bool byKey = std::string_view(GetParam()) == "CtrlQ";
    AppDelegate delegate(env);
    // Once the window is up and has the keyboard.
    QTimer closer;
    // Application::run blocks, so the closing has to come from a timer inside its loop. It polls
    // until the window is visible and, for the key, also active, because a shortcut needs the
    // keyboard focus.
    QObject::connect(&closer, &QTimer::timeout, &delegate, [&] {
        QQuickView* window = delegate.window();
        if (!window || !window->isVisible() || (byKey && !window->isActive())) {
            return;
        }
        // Stopped first, so a later tick can't close the window a second time.
        closer.stop();
        if (byKey) {
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        } else {
            window->close();
        }
    });
    closer.start(20);
    // Ends a run that would otherwise hang after 10 seconds. A single-shot timer is inactive once
    // it has fired, so isActive() after the run means that the window's closing ended it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(10000);
    Application::run(delegate);
    EXPECT_TRUE(guard.isActive()) << "the program did not end when its window closed";
    EXPECT_EQ(delegate.lifecycle().state(), LifecycleState::Destroyed);
    QStringList tail = entry->observer->log;
    // How often the window gains and loses focus is up to the window system, so those two
    // callbacks are left out before the order is compared.
    tail.removeAll(QStringLiteral("onResume"));
    tail.removeAll(QStringLiteral("onPause"));
    EXPECT_EQ(tail, (QStringList{"onStop", "onDestroy"}));
    // Read from the unfiltered log, so a late onPause or onResume after the destroy is caught too.
    EXPECT_EQ(entry->observer->log.back(), QStringLiteral("onDestroy"));
}

INSTANTIATE_TEST_SUITE_P(Ways, AppDelegateQuitTest, ::testing::Values("CloseButton", "CtrlQ"),
                         [](const auto& info) { return std::string(info.param); });

// The core's device id comes from memory: the keychain, which answers on a later turn of the
// event loop, was read before the core attached, and the core's call turns no event loop.
TEST_F(AppDelegateTest, TheDeviceIdIsLoadedBeforeTheCoreAttachesAndAnsweredWithoutWaiting)
{
    auto keychain = std::make_shared<ScriptedKeychain>();
    keychain->answerLater = true;
    // Filled by both the load step and the entry, and declared before them because each keeps a
    // reference to it.
    QStringList order;
    auto reading = std::make_shared<DeviceIdEntry>(keychain, order);
    env.keychain = keychain;
    env.entry = reading;
    env.loadBeforeAttach = [&order]() -> Task<void> {
        order.push_back(QStringLiteral("loaded"));
        co_return;
    };
    AppDelegate delegate(env);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    // Stops as soon as both steps are noted; the limit of 20 turns makes a launch that never
    // attaches fail instead of hang.
    for (int turn = 0; turn < 20 && order.size() < 2; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(order, (QStringList{"loaded", "attached"}));
    EXPECT_EQ(reading->keychainCallsDuringTheCall, 0);
    EXPECT_FALSE(reading->eventLoopTurnedDuringTheCall);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(reading->deviceId).hasMatch())
        << reading->deviceId.toStdString();
    EXPECT_TRUE(delegate.window()->isVisible());
}

// A delegate that goes away while the keychain has not answered attaches nothing later.
TEST_F(AppDelegateTest, ADelegateGoneBeforeTheKeychainAnswersAttachesNothing)
{
    auto keychain = std::make_shared<ScriptedKeychain>();
    keychain->answerLater = true;
    env.keychain = keychain;
    {
        AppDelegate delegate(env);
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        // The launch calls have returned, but the keychain hasn't answered, so the core is still
        // unattached.
        EXPECT_EQ(entry->attached.window, nullptr);
    }
    // The fixture's env still holds the keychain, so its late answer can arrive in these turns and
    // would reach a delegate that is gone.
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(entry->attached.window, nullptr);
}

// A later start of the program handed over to this one: the window comes to the front, out of
// its minimized state, raised and active. Before the core has attached nothing shows early (the
// window comes up in front then).
TEST_F(AppDelegateTest, ALaterStartBringsTheWindowToTheFront)
{
    ShellLogCapture logs;
    // Holds the attach back, so the first bringToFront() meets a window that isn't ready.
    auto keychain = std::make_shared<ScriptedKeychain>();
    keychain->answerLater = true;
    env.keychain = keychain;
    AppDelegate delegate(env);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    QQuickView* window = delegate.window();
    delegate.bringToFront();
    EXPECT_FALSE(window->isVisible()) << "shown before the core attached";
    ASSERT_TRUE(tanvex::common::coroutines::processEventsUntil([&] { return entry->attached.window != nullptr; }));
    ASSERT_TRUE(tanvex::common::coroutines::processEventsUntil([&] { return window->isActive(); }));

    // The user minimized it and works in another window.
    window->showMinimized();
    // Takes the focus away, so the window can only become active again through bringToFront().
    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(tanvex::common::coroutines::processEventsUntil([&] { return other.isActive(); }));
    ASSERT_FALSE(window->isActive());
    ASSERT_TRUE(window->windowStates().testFlag(Qt::WindowMinimized));

    delegate.bringToFront();
    EXPECT_TRUE(tanvex::common::coroutines::processEventsUntil([&] { return window->isActive(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowMinimized));
    // One line for each call: the early one is put off, the second acts at once.
    EXPECT_EQ(logs.linesStartingWith(QStringLiteral("Another start of the program: ")),
              (QStringList{"Another start of the program: the window comes to the front when it is ready",
                           "Another start of the program: the window was brought to the front"}));
}

// Brought to the front with show(), a maximised or full-screen window came back as a normal one
// (show() is showNormal() here), and a minimised maximised one too.
TEST_F(AppDelegateTest, ALaterStartKeepsTheWindowMaximisedOrFullScreen)
{
    AppDelegate delegate(env);
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    QQuickView* window = delegate.window();
    ASSERT_TRUE(tanvex::common::coroutines::processEventsUntil([&] { return entry->attached.window != nullptr; }));
    for (const Qt::WindowStates kept : {Qt::WindowStates(Qt::WindowMaximized), Qt::WindowStates(Qt::WindowFullScreen)}) {
        SCOPED_TRACE(int(kept));
        // Minimised on top of the kept state, as when a user minimises a maximised window. The
        // window system applies it later, hence the wait.
        window->setWindowStates(kept | Qt::WindowMinimized);
        ASSERT_TRUE(tanvex::common::coroutines::processEventsUntil(
            [&] { return window->windowStates().testFlag(Qt::WindowMinimized); }));
        delegate.bringToFront();
        // Exact equality checks both halves: the minimised flag is gone and the kept state is
        // still there. A window that came back as normal would have no flags and fail.
        EXPECT_TRUE(tanvex::common::coroutines::processEventsUntil([&] { return window->windowStates() == kept; }))
            << int(window->windowStates());
        EXPECT_TRUE(window->isVisible());
    }
}
