/*
 * Starts a registry from the platform modules and a host module of fakes, then checks what the
 * platform side defines: which objects exist right after the start, the load order, shared against
 * fresh instances, replaced defaults, and failures when a dependency is left out. The fixture
 * starts its registry while it is being constructed, so each test body begins with a running one.
 * The Host keeps the fakes and creation counters that the definitions use, which lets a test
 * compare the objects it looks up with what the start already did.
 */
#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/cache/settings/WWKeys.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/di/Registry.h"
#include "common/core/network/connectivity/Connectivity.h"
#include "common/core/network/connectivity/InternetProbe.h"
#include "common/core/network/mtls/MTLSHttpClientProvider.h"
#include "common/core/network/mtls/MtlsChallengeHandler.h"
#include "common/core/remote_config/store/ConfigStoreImpl.h"
#include "common/core/tracking/conversions/FakeFBCore.h"
#include "common/core/utils/AppInfoProviderImpl.h"
#include "common/core/utils/AppPaths.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/DeeplinkHandlingUseCase.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/di/CNApplePlatformModule.h"
#include "common/di/CNDI_apple.h"
#include "common/di/CNUtilsModule_apple.h"
#include "common/features/account/TokenDeeplinkHandlingUseCase.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/features/servers/repository/CryptoProvider.h"
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"
#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"
#include "common/features/vpn/handlers/DefaultAccelProtocolHandler.h"
#include "common/features/vpn/testing/VpnFakes.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/RequestBuilderProvider.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "platform/browser/DesktopOpener.h"
#include "platform/keychain/Keychain.h"
#include "platform/sysext/SystemExtensionManager.h"
#include "platform/tunnel/TunnelProviderPreferences.h"
#include "platform/vpnprofile/tests/FakeVPNProfileManager.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace tanvex::common::di {
namespace {

using coroutines::Task;

// An accelerator manager that never gets a connection: configuring it reports Unreachable at once,
// and disconnecting completes at once. It keeps the status callback it is given, because a test
// uses that to see whether a handler has subscribed.
class NullAccel final : public accel::IOSAccelManager {
public:
    [[nodiscard]] qint64 currentState() const override { return 1; }
    [[nodiscard]] StatusCallback statusCallback() const override { return callback; }
    void setStatusCallback(StatusCallback c) override { callback = std::move(c); }
    void addErrorLogger(Logger) override {}
    void addLogger(Logger) override {}
    void configure(QString, QString, QString, std::function<void(ConfigureOutcome)> done) override
    {
        done({ConfigureOutcome::Status::Unreachable, {}});
    }
    // Drops its completion, so a coroutine waiting for a connection through this fake would never
    // resume.
    void connect(std::function<void(std::optional<QString>)>) override {}
    void disconnect(std::function<void()> done) override { done(); }
    StatusCallback callback;
};

class NoProfiles final : public platform::tunnel::TunnelProviderPreferences {
public:
    void loadAllFromPreferences(
        std::function<void(std::vector<std::shared_ptr<platform::tunnel::TunnelProviderConnection>>,
                           std::optional<platform::tunnel::TunnelError>)>
            done) override
    {
        // Answers inside the call with an empty list and no error, which means that nothing is
        // installed rather than that loading failed.
        done({}, std::nullopt);
    }
};

class NullNative final : public utils::NativeAppleUtils {
public:
    // The device id test expects this text when the settings store has no id yet.
    QString deviceId() override { return QStringLiteral("native-id"); }
    QString format(const QString& s, const QStringList&) override { return s; }
    std::optional<QByteArray> gunzip(const QByteArray&) override { return std::nullopt; }
};

class NullSavePanel final : public platform::browser::SavePanel {
public:
    void chooseSaveFile(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        // Reports that no file was chosen. The callback still runs, so a caller waiting for the
        // panel is not left hanging.
        done(std::nullopt);
    }
};

class NullOpener final : public platform::browser::DesktopOpener {
public:
    bool open(const QUrl&) override { return false; }
};

// Swallows activation requests: the delegate is never told of a result.
class NullExtensions final : public platform::sysext::SystemExtensionManager {
public:
    void submitActivationRequest(const QString&,
                                 std::weak_ptr<platform::sysext::SystemExtensionRequestDelegate>) override
    {
    }
};

class NullNotifications final : public platform::sysext::NotificationCenter {
public:
    // Answers at once that authorization was not granted.
    void requestAuthorization(int, std::function<void(bool)> done) override { done(false); }
};

// What the shared modules and the shell's module register, as far as the two platform modules
// take it: real objects where they are cheap, fakes otherwise. `omit` leaves registrations out.
class Host {
public:
    // The store is built on the layer, so `layer` has to stay declared before `store`: members are
    // initialised in the order of their declaration, not in that of this list.
    explicit Host(const QString& settingsPath)
        : layer(std::make_shared<settings::ObservableSettings>(settingsPath)),
          store(std::make_shared<settings::SettingsStoreImpl>(layer))
    {
    }

    // The definitions capture `this`, so the Host must outlive every registry started with the
    // module. Each call creates a new module object with its own copy of `omit`.
    std::shared_ptr<const Module> module(std::set<std::string> omit = {})
    {
        return Module::create([this, omit](Module& m) {
            // Registers a definition unless its name is in `omit`. The names are plain labels that
            // the missing-argument rows repeat letter by letter; an unknown name in `omit` is
            // ignored and everything stays registered.
            auto add = [&](const std::string& name, auto define) {
                if (!omit.contains(name)) {
                    define();
                }
            };
            add("IOSAccelManager", [&] {
                m.single<accel::IOSAccelManager>([this] {
                    // Counted inside the definition, so the number tells how often the registry
                    // really created the object, not how often it was looked up.
                    ++accelCreations;
                    return accel;
                });
            });
            add("VPNProfileManager", [&] {
                m.single<platform::vpnprofile::VPNProfileManager>([this] {
                    ++profileManagerCreations;
                    return profiles;
                });
            });
            add("AccountRepository", [&] {
                m.single<account::AccountRepository>(
                    [] { return std::make_shared<account::testing::FakeAccountRepository>(); });
            });
            add("ConfigStore", [&] {
                m.single<remote_config::ConfigStore>([this](Registry& r) {
                    // AppIdentity is registered further down. That works because a definition runs
                    // when its object is needed, not when it is registered.
                    return std::make_shared<remote_config::ConfigStoreImpl>(store, remote_config::ConditionParser{},
                                                                            r.get<utils::AppIdentity>());
                });
            });
            add("VPNLogger", [&] {
                m.single<vpn::VPNLogger>([this](Registry& r) {
                    auto analytics = std::make_shared<tracking::testing::FakeAnalyticsManager>();
                    // The logger gets a scope owned by the Host and not by the registry, one more
                    // reason why the Host has to live longer.
                    return std::make_shared<vpn::VPNLogger>(
                        store, std::make_shared<tracking::UserActionAnalytics>(analytics, r.get<utils::AppIdentity>()),
                        analytics, loggerScope.scope());
                });
            });
            add("VPNConnectionTracker::Lazy", [&] {
                m.single<vpn::VPNConnectionTracker::Lazy>(
                    [] { return std::make_shared<vpn::VPNConnectionTracker::Lazy>([] { return nullptr; }); });
            });
            add("ServersRepository", [&] {
                m.single<servers::ServersRepository>(
                    [] { return std::make_shared<vpn::testing::FakeServersRepository>(); });
            });
            // From here on the registrations bypass `add`, so `omit` has no effect on them.
            m.single<utils::AppIdentity>([] { return std::make_shared<vpn::testing::TestIdentity>(); });
            m.single<settings::SettingsStore>([this] { return store; });
            m.single<utils::LoadingIndicationManager>(
                [] { return std::make_shared<utils::LoadingIndicationManager>(); });
            m.single<tracking::FBCore>([this] { return fbCore; });
            m.single<utils::NativeAppleUtils>([] { return std::make_shared<NullNative>(); });
            m.single<network::MtlsChallengeHandler>([] {
                // An empty bundle and a callback that ignores its text are enough to construct the
                // handler; no TLS challenge is answered in these tests.
                return std::make_shared<network::MtlsChallengeHandler>(network::MtlsBundle{}, [](const QString&) {});
            });
            m.single<platform::tunnel::TunnelProviderPreferences>([] { return std::make_shared<NoProfiles>(); });
            m.single<accel::KeychainUtils>([] {
                // The keychain lives in memory, so nothing is read from or written to the one of
                // the machine's user.
                return std::make_shared<accel::KeychainUtils>(std::make_shared<platform::InMemoryKeychain>(),
                                                              QStringLiteral("com.tanvex.test"));
            });
            m.single<platform::browser::SavePanel>([] { return std::make_shared<NullSavePanel>(); });
            m.single<platform::browser::DesktopOpener>([] { return std::make_shared<NullOpener>(); });
            m.single<platform::browser::SharePicker>(
                [] { return std::make_shared<platform::browser::NoSharePicker>(); });
            m.single<platform::sysext::SystemExtensionManager>([] { return std::make_shared<NullExtensions>(); });
            m.single<platform::sysext::NotificationCenter>([] { return std::make_shared<NullNotifications>(); });
        });
    }

    // The shared utilities module: a default deep-link use case, then the platform module.
    static std::shared_ptr<const Module> sharedUtilsModule()
    {
        return Module::create([](Module& m) {
            // Gives the platform module a definition to replace. Without it, the test for the
            // replaced use case would pass even if overriding did not work, because there would be
            // just one definition anyway.
            m.factory<utils::DeeplinkHandlingUseCase>([] { return utils::DeeplinkHandlingUseCase::Stub(); });
            m.includes(platformCNUtilsModule());
        });
    }

    coroutines::OwnedScope loggerScope;
    std::shared_ptr<settings::ObservableSettings> layer;
    std::shared_ptr<settings::SettingsStore> store;
    // The fakes are members so that a test can inspect the very objects that the registry handed
    // to the platform code.
    std::shared_ptr<NullAccel> accel = std::make_shared<NullAccel>();
    std::shared_ptr<platform::vpnprofile::testing::FakeVPNProfileManager> profiles =
        std::make_shared<platform::vpnprofile::testing::FakeVPNProfileManager>();
    std::shared_ptr<tracking::FakeFBCore> fbCore = std::make_shared<tracking::FakeFBCore>();
    int accelCreations = 0;
    int profileManagerCreations = 0;
};

// Gives each test its own directory, virtual clock, Host and started registry; the parameterised
// suites below derive from it and get the same for each row.
class PlatformModulesTest : public ::testing::Test {
protected:
    std::shared_ptr<Registry> start(std::set<std::string> omit = {})
    {
        // May be called again inside a test. The new registry then uses the same Host, so its
        // settings file, fakes and counters carry over from the first start instead of beginning
        // afresh.
        return Registry::start({Host::sharedUtilsModule(), cnPlatformModule(), host.module(std::move(omit))});
    }
    template <class T>
    T await(Task<T> task)
    {
        // Runs the coroutine to its end on the virtual clock, so tests can read its result like
        // that of a plain call.
        return coroutines::runTest(*clock, std::move(task));
    }

    // The order of these members matters. The identity and the clock are in place before anything
    // is created, `host` needs the path of `dir`, and `registry` calls start(), which reads
    // `host`. Destruction runs the other way round, so the registry goes first, while the Host its
    // definitions point to still exists.
    vpn::testing::IdentityInstalled identity;
    coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    Host host{dir.filePath(QStringLiteral("settings.ini"))};
    std::shared_ptr<Registry> registry = start();
};

TEST_F(PlatformModulesTest, TheProtocolHandlersExistBeforeAnyLookup)
{
    // The test has looked nothing up, so these creations can only come from the start in the
    // fixture.
    EXPECT_EQ(host.accelCreations, 1);
    EXPECT_EQ(host.profileManagerCreations, 1);
    EXPECT_TRUE(host.accel->callback); // the OpenVPN handler listens from its construction on
}

TEST_F(PlatformModulesTest, ThePlatformModuleLoadsOnceAndRightBeforeTheMacOSModule)
{
    // Reaches the platform module along two paths, once through a nested module and once directly,
    // to show that the second inclusion does not load it again.
    const auto root = Module::create([](Module& m) {
        m.includes(Module::create([](Module& m2) { m2.includes(cnPlatformModule()); }), cnPlatformModule());
    });
    // The host module is needed even though only the order is of interest: the protocol handlers
    // are created during the start, which fails without their dependencies.
    const auto order = Registry::start({root, host.module()})->loadOrder();
    const auto at = std::find(order.begin(), order.end(), cnPlatformModule());
    ASSERT_NE(at, order.end());
    // Modules are compared by pointer, so this relies on cnPlatformModule() returning the same
    // object at each call.
    EXPECT_EQ(std::count(order.begin(), order.end(), cnPlatformModule()), 1);
    // `at` is known not to be the end, so `at + 1` may be formed; it still has to be checked
    // before it is read.
    ASSERT_NE(at + 1, order.end());
    EXPECT_EQ(*(at + 1), cnApplePlatformModule());
}

TEST_F(PlatformModulesTest, TheHandlerMapHoldsTheTwoHandlerSingletons)
{
    const auto providers = registry->get<vpn::VPNConnectionManagerImpl::Providers>();
    ASSERT_EQ(providers->size(), 2u);
    // The map entry and the lookup by concrete type must give one object, as two handlers would
    // each hold a state of their own. The cast turns the looked-up pointer into the map's value
    // type, so that like is compared with like.
    EXPECT_EQ(providers->at(servers::ServerTypeGroup::OpenVpn),
              std::static_pointer_cast<vpn::VPNProtocolHandler>(registry->get<vpn::AppleAccelProtocolHandler>()));
    EXPECT_EQ(providers->at(servers::ServerTypeGroup::Default),
              std::static_pointer_cast<vpn::VPNProtocolHandler>(registry->get<vpn::DefaultAccelProtocolHandler>()));
    EXPECT_EQ(providers->at(servers::ServerTypeGroup::OpenVpn)->group(), servers::ServerTypeGroup::OpenVpn);
    EXPECT_EQ(providers->at(servers::ServerTypeGroup::Default)->group(), servers::ServerTypeGroup::Default);
    // Still 1 after the lookups above: they returned the handlers made at the start and built no
    // second set.
    EXPECT_EQ(host.accelCreations, 1);
}

// One row of the table below: the label, a lookup with its type erased, and whether two lookups
// must give the same object.
struct KindCase {
    const char* name;
    std::function<std::shared_ptr<void>(Registry&)> lookup;
    bool shared;
};
// GoogleTest finds this overload by the argument's namespace and prints the label; otherwise it
// would fall back to dumping the bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class T>
std::function<std::shared_ptr<void>(Registry&)> lookupOf()
{
    // Converting to shared_ptr<void> lets lookups of unrelated types share one table. The result
    // still owns the object, and two lookups of the same T can be compared by address.
    return [](Registry& r) -> std::shared_ptr<void> { return r.get<T>(); };
}

class DefinitionKindTest : public PlatformModulesTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DefinitionKindTest, SingletonsAreSharedAndFactoriesNew)
{
    // Both results are held until they are compared. If the first were released early, a factory
    // might place its second object at the same address and look like a singleton.
    const auto first = GetParam().lookup(*registry);
    const auto second = GetParam().lookup(*registry);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first == second, GetParam().shared);
}

// Ten rows are shared and four are made anew. The label becomes part of the test's name, so it
// must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, DefinitionKindTest,
    ::testing::Values(KindCase{"MTLSHttpClientProvider", lookupOf<network::MTLSHttpClientProvider>(), true},
                      KindCase{"CryptoProvider", lookupOf<servers::CryptoProvider>(), true},
                      KindCase{"ImmediateStartUpTask", lookupOf<utils::ImmediateStartUpTask>(), true},
                      KindCase{"DeeplinkHandlingUseCase", lookupOf<utils::DeeplinkHandlingUseCase>(), false},
                      KindCase{"Connectivity", lookupOf<network::Connectivity>(), true},
                      KindCase{"InternetProbe", lookupOf<network::InternetProbe>(), true},
                      KindCase{"RequestBuilderProvider", lookupOf<images::RequestBuilderProvider>(), true},
                      KindCase{"AppUtils", lookupOf<utils::AppUtils>(), false},
                      KindCase{"AppInfoProvider", lookupOf<utils::AppInfoProvider>(), false},
                      KindCase{"ObservableSettings", lookupOf<settings::ObservableSettings>(), true},
                      KindCase{"ImageLoaderBuilder", lookupOf<images::ImageLoaderBuilder>(), true},
                      KindCase{"DeviceUtils", lookupOf<utils::DeviceUtils>(), true},
                      KindCase{"ExternalBrowser", lookupOf<presentation::ExternalBrowser>(), true},
                      KindCase{"PlatformPermissionManager", lookupOf<utils::PlatformPermissionManager>(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformModulesTest, TheDeeplinkUseCaseOfThePlatformModuleReplacesTheDefault)
{
    const auto useCase = registry->get<utils::DeeplinkHandlingUseCase>();
    EXPECT_NE(dynamic_cast<account::TokenDeeplinkHandlingUseCase*>(useCase.get()), nullptr);
    // Exactly one definition remains, so the platform's use case took the place of the default
    // instead of being added beside it.
    EXPECT_EQ(registry->getAll<utils::DeeplinkHandlingUseCase>().size(), 1u);
}

TEST_F(PlatformModulesTest, TheImmediateTaskSetsTheNativeAnalyticsUp)
{
    const auto tasks = registry->getAll<utils::ImmediateStartUpTask>();
    ASSERT_EQ(tasks.size(), 1u);
    // Looking the task up must not run the set-up yet; only execute() may do so.
    EXPECT_EQ(host.fbCore->setupCalls, 0);
    tasks[0]->execute();
    EXPECT_EQ(host.fbCore->setupCalls, 1);
}

TEST_F(PlatformModulesTest, AppInfoReadsTheDeviceIdOfTheSettingsStore)
{
    const auto info = registry->get<utils::AppInfoProvider>();
    EXPECT_NE(dynamic_cast<utils::AppInfoProviderImpl*>(info.get()), nullptr);
    // The store has no id at first, so the native one is returned, and the next line shows that it
    // was also saved.
    EXPECT_EQ(await(info->deviceId()), QStringLiteral("native-id"));
    EXPECT_EQ(await(host.store->get(settings::WWKeys::DeviceId())), QStringLiteral("native-id"));
    // Written straight to the store, past the provider. The provider then gives "AB-CD" as "abcd",
    // so lower-casing and dropping the dash happen when a stored id is read; the native id above
    // came back with its dash.
    await(host.store->set(settings::WWKeys::DeviceId(), QStringLiteral("AB-CD")));
    EXPECT_EQ(await(registry->get<utils::AppInfoProvider>()->deviceId()), QStringLiteral("abcd"));
}

TEST_F(PlatformModulesTest, EveryProvideGivesAFreshBuilder)
{
    const auto provider = registry->get<images::RequestBuilderProvider>();
    images::ImageRequestBuilder first = provider->provide();
    // Data set on the first builder must not appear in the next one, which is compared with
    // default-constructed image data. A builder shared between calls would leak one request's
    // image into another.
    first.data(images::ImageFromWeb{QStringLiteral("https://example.com/a.png")});
    EXPECT_EQ(provider->provide().build().data, images::ImageData());
}

// The program's own documents folder, inside its data folder (never the user's Documents).
TEST_F(PlatformModulesTest, TheDatabaseLivesInTheProgramsDocumentsFolder)
{
    // HOME is redirected before the database is first looked up, because its path is settled when
    // it is created.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    const auto db = registry->get<database::MainDatabase>();
    // Both folders are read while HOME still points to the temporary directory; after the
    // restoration they would no longer match the path of the database.
    const QString documents = utils::documentsPath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Restored ahead of the checks, so a failing one cannot leave later tests with the redirected
    // folder.
    qputenv("HOME", home);
    EXPECT_EQ(db->path(), documents + QStringLiteral("/drevo.db"));
    // The added slash makes this a test for a real parent folder: "/a/data2/x" starts with
    // "/a/data" but not with "/a/data/".
    EXPECT_TRUE(db->path().startsWith(data + QLatin1Char('/'))) << db->path().toStdString();
    EXPECT_TRUE(db->path().startsWith(dir.path() + QLatin1Char('/'))) << db->path().toStdString();
    // HOME has changed back by now, yet the same object is returned: the database is a singleton
    // and does not follow later changes.
    EXPECT_EQ(registry->get<database::MainDatabase>(), db);
}

// Each row leaves one dependency of the protocol handlers out and expects the start itself to
// fail, not a later lookup.
class MissingArgumentTest : public PlatformModulesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingArgumentTest, FailsTheStart)
{
    // The fixture has already started a complete registry; this is a second start on the same Host
    // with one definition missing.
    try {
        (void)start({GetParam()});
        // Reached only if nothing was thrown, so a start that succeeds counts as a failure here.
        FAIL() << "the start went through";
    } catch (const InstanceCreationError& e) {
        const std::string text = e.what();
        // The message has to name both the object that could not be created and the reason beneath
        // it. "ProtocolHandler" occurs in the names of both handlers, so a row does not depend on
        // which of them is created first.
        EXPECT_NE(text.find("ProtocolHandler"), std::string::npos) << text;
        EXPECT_NE(text.find("No definition found"), std::string::npos) << text;
    }
}

// These are the seven names that Host::module() passes to `add`. A misspelt one would leave
// everything registered, and its row would fail because the start goes through.
INSTANTIATE_TEST_SUITE_P(CreatedAtStartRows, MissingArgumentTest,
                         ::testing::Values("IOSAccelManager", "AccountRepository", "ConfigStore", "VPNLogger",
                                           "VPNConnectionTracker::Lazy", "ServersRepository", "VPNProfileManager"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain colons, so "VPNConnectionTracker::Lazy"
                             // is shown as "VPNConnectionTrackerLazy".
                             std::erase(name, ':');
                             return name;
                         });

} // namespace
} // namespace tanvex::common::di
