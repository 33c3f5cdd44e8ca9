// The desktop entry: the app's identity, the attach module's objects, the root view before and
// after attach, and the shell's life cycle as the core follows it.
#include "app/entry/PlatformEdge.h"
#include "app/entry/TanvexCommonMacOSEntry.h"
#include "app/entry/TanvexMacOSEntry.h"
#include "app/entry/TanvexMacOSIdentity.h"
#include "app/ui/main/pop_ups/update/DownloadedUpdateOpener.h"
#include "app/ui/settings/platform/PlatformSettingsVM.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/di/Registry.h"
#include "common/core/tracking/conversions/FakeFBCore.h"
#include "common/core/utils/MainBundle.h"
#include "common/presentation/component/Lifecycle.h"
#include "platform/loginitem/LoginItems.h"
#include "shell/LifecycleSource.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

// QString lives in the global namespace, so this overload must too: gtest finds PrintTo through
// the argument's namespace. Inside tanvex::app::entry it would not be found that way, and a failed
// comparison would not print the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::entry {
namespace {

using common::utils::Environment;

// The main bundle is state of the whole process, while the identity is built once per test, before
// the test body sets a bundle. The tests therefore also show that the identity reads the bundle at
// each call and keeps no copy from its construction.
class BundleTest : public ::testing::Test {
protected:
    // Puts an empty bundle back, so that the entries of one test do not reach the next one in the
    // same process.
    ~BundleTest() override { common::utils::setMainBundle({}); }
    // Replaces the whole bundle rather than merging: an entry given in an earlier call is gone
    // after the next one.
    void bundle(QHash<QString, QString> entries)
    {
        common::utils::setMainBundle({QStringLiteral("com.corvane.pyrelle"), std::move(entries)});
    }
    // The order of these members matters, as they are initialised from top to bottom: the settings
    // file needs the directory's path, and the identity needs the settings.
    QTemporaryDir dir;
    std::shared_ptr<common::settings::ObservableSettings> settings =
        std::make_shared<common::settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini")));
    TanvexMacOSIdentity identity{settings};
};

TEST_F(BundleTest, TheIdentitysFixedValues)
{
    EXPECT_EQ(identity.appName(), QStringLiteral("Tanvex"));
    EXPECT_EQ(identity.appTitle(), QStringLiteral("tanvex"));
    EXPECT_EQ(identity.apiAppTitle(), QStringLiteral("default"));
    EXPECT_EQ(identity.versionSuffix(), QStringLiteral("zem"));
    EXPECT_EQ(identity.analyticsProjectId(), 830);
    EXPECT_FALSE(identity.hasWhiteLogic());
    EXPECT_FALSE(identity.isTv());
    EXPECT_EQ(identity.platform(), common::utils::Platform::MacOS);
    EXPECT_TRUE(std::holds_alternative<common::utils::StandardConfigScheme>(identity.configScheme()));
    EXPECT_EQ(identity.platformMetricKey(), QStringLiteral("MacOS"));
    EXPECT_EQ(identity.platformApiKey(), identity.platformMetricKey());
    EXPECT_EQ(identity.platformSupportKey(), identity.platformMetricKey());
    EXPECT_EQ(identity.apiKey(), QStringLiteral("macos"));
    EXPECT_EQ(identity.configName(), QStringLiteral("tanvex"));
    EXPECT_EQ(identity.vpnErrorHold(), std::chrono::seconds(3));
    EXPECT_TRUE(identity.supportFormEnabled());
    EXPECT_EQ(TanvexMacOSIdentity::toString(), QStringLiteral("TanvexMacOSIdentity"));
}

// Each bundle() call is a fresh case. With a version and no AppEnv the environment is Prod; with
// "STAGE" and no version it is Stage, the configuration version is "test" and the application
// version is the text "null", not an empty string; the unknown "qa" falls back to Prod.
TEST_F(BundleTest, TheVersionAndTheEnvironmentComeFromTheBundle)
{
    bundle({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.2")}});
    EXPECT_EQ(identity.applicationVersion(), QStringLiteral("1.4.2"));
    EXPECT_EQ(identity.environment(), Environment::Prod);
    EXPECT_EQ(identity.configVersion(), QStringLiteral("prod"));
    bundle({{QStringLiteral("AppEnv"), QStringLiteral("STAGE")}});
    EXPECT_EQ(identity.applicationVersion(), QStringLiteral("null"));
    EXPECT_EQ(identity.environment(), Environment::Stage);
    EXPECT_EQ(identity.configVersion(), QStringLiteral("test"));
    bundle({{QStringLiteral("AppEnv"), QStringLiteral("qa")}});
    EXPECT_EQ(identity.environment(), Environment::Prod);
}

// Without a key from the build the built-in one is the default; a key that the build gives is
// returned unchanged.
TEST(ConfigurationKeyDefault, IsTheBuiltInKeyUnlessTheBuildGivesAnother)
{
    EXPECT_EQ(TanvexMacOSIdentity::configAuthorizationKeyDefault({}),
              QStringLiteral("c41f9e27b08d6a35e19c7f02da84b6e3"));
    EXPECT_EQ(TanvexMacOSIdentity::configAuthorizationKeyDefault(QStringLiteral("0123456789abcdef0123456789abcdef")),
              QStringLiteral("0123456789abcdef0123456789abcdef"));
    // The setting's default is never empty, so the configuration's GET never carries an empty
    // Authorization header.
    EXPECT_FALSE(TanvexMacOSIdentity::ConfigAuthorizationKey().defaultValue().value_or(QString()).isEmpty());
}

// The value is written under the setting's raw name, through the same settings object the identity
// holds. This pins the stored name as well as the rule that a stored key wins over the default,
// and that a change shows at the next call.
TEST_F(BundleTest, TheConfigurationKeyIsASettingWithTheBuildsDefault)
{
    EXPECT_EQ(identity.configAuthorizationKey(), TanvexMacOSIdentity::ConfigAuthorizationKey().defaultValue());
    settings->putString(QStringLiteral("config_authorization_key"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(identity.configAuthorizationKey(), QStringLiteral("0123456789abcdef0123456789abcdef"));
}

// The shell's objects as the attach module registers them.
class NoAccel final : public common::accel::IOSAccelManager {
public:
    [[nodiscard]] qint64 currentState() const override { return 1; }
    [[nodiscard]] StatusCallback statusCallback() const override { return {}; }
    void setStatusCallback(StatusCallback) override {}
    void addErrorLogger(Logger) override {}
    void addLogger(Logger) override {}
    // Answers before it returns, always with Unreachable, so a caller must cope with its callback
    // running inside the call.
    void configure(QString, QString, QString, std::function<void(ConfigureOutcome)> done) override
    {
        done({ConfigureOutcome::Status::Unreachable, {}});
    }
    // Drops its callback: whoever waits for the outcome of a connect on this object waits for
    // ever. disconnect, in contrast, reports its end at once.
    void connect(std::function<void(std::optional<QString>)>) override {}
    void disconnect(std::function<void()> done) override { done(); }
};
class NoUtils final : public common::utils::NativeAppleUtils {
public:
    QString deviceId() override { return QStringLiteral("device"); }
    // Gives the text back with its arguments left out, so placeholders stay as they are.
    QString format(const QString& text, const QStringList&) override { return text; }
    std::optional<QByteArray> gunzip(const QByteArray&) override { return std::nullopt; }
};
class NoUpdates final : public common::remote_config::MacAppUpdateHelper {
public:
    [[nodiscard]] common::coroutines::StateFlow<bool> updateReady() const override { return m_ready; }
    void startDownloadingIfNotInProgress() override {}
    void update() override {}

private:
    // Nothing writes to this flow, so updateReady stays false for the object's whole life.
    common::coroutines::MutableStateFlow<bool> m_ready{false};
};

// Look-ups go by interface type, not by the concrete classes made here. The second round of the
// loop matters: a registration that made a new object per look-up would differ from the one handed
// over.
TEST(AttachModuleTest, TheSixObjectsAreTheOnesHandedOverOnEveryLookUp)
{
    // Lives on the stack, so the registry may only refer to it. An owning pointer there would
    // delete it on reset, and the visibility check after the reset would touch a dead object.
    QQuickWindow window;
    AttachObjects objects;
    objects.openVPN = std::make_shared<NoAccel>();
    objects.firebase = std::make_shared<common::tracking::FakeFBCore>();
    objects.utils = std::make_shared<NoUtils>();
    objects.window = &window;
    objects.identity = TanvexMacOSIdentity::instance();
    objects.macAppUpdateHelper = std::make_shared<NoUpdates>();
    auto registry = common::di::Registry::start({attachModule(objects, DesktopServices{})});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(registry->get<common::accel::IOSAccelManager>(), objects.openVPN);
        EXPECT_EQ(registry->get<common::tracking::FBCore>(), objects.firebase);
        EXPECT_EQ(registry->get<common::utils::NativeAppleUtils>(), objects.utils);
        EXPECT_EQ(registry->get<common::utils::AppIdentity>(), objects.identity);
        EXPECT_EQ(registry->get<QQuickWindow>().get(), &window);
        EXPECT_EQ(registry->get<common::remote_config::MacAppUpdateHelper>(), objects.macAppUpdateHelper);
    }
    registry.reset(); // the window is the shell's: still there
    EXPECT_FALSE(window.isVisible());
}

// Where the desktop would have opened a folder.
class FolderRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    // setUrlHandler finds this method by its name, given as text, so it has to stay a slot called
    // "open" that takes one QUrl.
    void open(const QUrl& url) { opened.append(url.toString()); }
};

TEST(DesktopServicesTest, UpdateNowShowsTheVerifiedDownloadsFolderInTheFileManager)
{
    QTemporaryDir dir;
    const QString download = dir.filePath(QStringLiteral("Tanvex-9.0.0.AppImage"));
    {
        // The inner scope closes the file, so its content is on disk before the opener looks for
        // it.
        QFile file(download);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("verified");
    }
    FolderRecorder fileManager;
    // Takes over the "file" scheme for the whole process, so no real file manager starts and the
    // address can be compared.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &fileManager, "open");
    DesktopServices services;
    services.readyUpdatePath = [download]() -> std::optional<QString> { return download; };
    auto registry = common::di::Registry::start(
        {common::di::Module::create([&](common::di::Module& m) { registerDesktopServices(m, services); })});

    // An EXPECT and not an ASSERT: a failure here must not leave the test before the handler is
    // unset below.
    EXPECT_EQ(registry->get<DownloadedUpdateOpener>()->open(std::nullopt),
              DownloadedUpdateOpener::Opened::DownloadFolder);

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(fileManager.opened, QStringList{QUrl::fromLocalFile(dir.path()).toString()});
}

// A write of the login item that was killed between its temporary file and the rename left that
// file in the desktop's autostart folder for ever. The program's start removes those of its own
// entry and nothing else there (other programs' entries and their writes in progress stay).
TEST(DesktopServicesTest, TheStartRemovesWhatKilledWritesOfTheLoginItemLeftAndNothingElse)
{
    const QString entry = platform::loginitem::XdgAutostartLoginItems::entryPath(
        QString::fromLatin1(ui::settings::kLauncherBundleIdentifier));
    // This is the folder the login item itself uses, not one made for the test. The listing at the
    // end is compared in full, so the folder must hold no other files when the test starts.
    const QDir autostart = QFileInfo(entry).absoluteDir();
    ASSERT_TRUE(QDir().mkpath(autostart.path()));
    const QString name = QFileInfo(entry).fileName();
    // Near misses that must survive: the entry itself, a backup, a suffix without the
    // "tanvex-partial" marker, the marker with seven characters after it instead of eight, and
    // another program's entry with and without a complete marker suffix.
    const QStringList others = {name,
                                name + QStringLiteral(".backup"),
                                name + QStringLiteral(".Ab12Cd"),
                                name + QStringLiteral(".tanvex-partial-Ab12Cd7"),
                                QStringLiteral("org.other.desktop.tanvex-partial-Ab12Cd00"),
                                QStringLiteral("org.other.desktop")};
    // The two names added here have this entry's name, the marker and eight characters, so they
    // are the ones to go. They are not in the list of others, which can then serve as the expected
    // result.
    for (const QString& file : others + QStringList{name + QStringLiteral(".tanvex-partial-Ab12Cd00"),
                                                    name + QStringLiteral(".tanvex-partial-q9Q9q9q9")}) {
        QFile planted(autostart.filePath(file));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    }
    // Runs however the rest of the test ends, and takes the surviving files out of the shared
    // folder again.
    auto removePlanted = qScopeGuard([&] {
        for (const QString& file : others) {
            QFile::remove(autostart.filePath(file));
        }
    });

    DesktopServices services;
    // Nothing is looked up in this registry: starting it with the module must be enough to do the
    // removal.
    auto registry = common::di::Registry::start(
        {common::di::Module::create([&](common::di::Module& m) { registerDesktopServices(m, services); })});

    // Hidden is needed to see names that begin with a dot. Both lists are then sorted the same
    // way, as the directory's own order may differ from that of QStringList.
    QStringList left = autostart.entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(left, expected);
}

// Uses an entry of its own instead of the shared one, so no attach elsewhere in the process can
// affect it.
TEST(CommonEntryTest, TheViewBeforeAttachFailsAndChangesNothing)
{
    TanvexCommonMacOSEntry entry;
    try {
        (void)entry.view();
        // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
        FAIL() << "view before attach must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You should call TanvexMacOSBridge.attachView first!");
    }
    EXPECT_EQ(entry.delegate(), nullptr);
    EXPECT_EQ(TanvexCommonMacOSEntry::toString(), QStringLiteral("TanvexCommonMacOSEntry"));
    EXPECT_EQ(TanvexMacOSEntry::toString(), QStringLiteral("TanvexMacOSEntry"));
}

// The provider is set by the first call of shared(), so the null check has to come before it, and
// holds only while nothing earlier in the process has made that call.
TEST(CommonEntryTest, TheProcesssEntryIsTheRootViewProvider)
{
    EXPECT_EQ(utils::rootViewProvider(), nullptr);
    const auto& entry = TanvexCommonMacOSEntry::shared();
    EXPECT_EQ(utils::rootViewProvider(), entry);
}

} // namespace
} // namespace tanvex::app::entry

#include "EntryTest.moc"
