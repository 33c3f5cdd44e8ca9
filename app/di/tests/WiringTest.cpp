// The module tree as the program starts it, offline: load order, created-at-start order, the
// keys several modules write, singletons and factories, and the holders that defer creation.
#include "app/di/CNComponentsModule.h"
#include "app/di/CNNavigationModule.h"
#include "app/di/CNRootModule.h"
#include "app/di/PlatformModule.h"
#include "app/data/WindowTitleHandler.h"
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/images/MainArtPrefetch.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/texts/CommonXplTextResolver.h"
#include "app/ui/main/pop_ups/NoInternetLaunchCheck.h"
#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "app/ui/main/pop_ups/PopUpManager.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/network/NetworkClients.h"
#include "common/core/network/connectivity/Connectivity.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/domains/DomainsManagerImpl.h"
#include "common/core/network/ip/IpDataLoaderImpl.h"
#include "common/core/network/metrics/MetricInterceptor.h"
#include "common/core/remote_config/condition/ConditionParser.h"
#include "common/core/remote_config/loader/ConfigLoaderImpl.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/AnalyticsManagerImpl.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/tracking/conversions/FBCoreInitializer.h"
#include "common/core/tracking/crash/CrashReporter.h"
#include "common/core/tracking/dao/MetricDao.h"
#include "common/core/tracking/install/InstallTracker.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/AppWebLauncher.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/core/utils/DeeplinkHandlingUseCase.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/OverrideImagesUseCaseImpl.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/core/utils/StartUpTaskManager.h"
#include "common/di/CNAccountModule.h"
#include "common/di/CNAnalyticsModule.h"
#include "common/di/CNApplePlatformModule.h"
#include "common/di/CNAuthModule.h"
#include "common/di/CNDI_apple.h"
#include "common/di/CNNetworkModule.h"
#include "common/di/CNRemoteConfigModule.h"
#include "common/di/CNSupportModule.h"
#include "common/di/CNUtilsModule.h"
#include "common/di/CNUtilsModule_apple.h"
#include "common/di/CNVpnAndServersModule.h"
#include "common/di/OndravaCommonMultiplatform.h"
#include "common/features/account/AccountApiHelper.h"
#include "common/features/account/AccountMetricHelper.h"
#include "common/features/account/AccountRepositoryImpl.h"
#include "common/features/account/RestoreFlowManager.h"
#include "common/features/account/TokenDeeplinkHandlingUseCase.h"
#include "common/features/servers/dao/ServerEntity.h"
#include "common/features/servers/dao/ServersDao.h"
#include "common/features/servers/repository/ServersListHolderImpl.h"
#include "common/features/servers/repository/ServersRepositoryImpl.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/features/servers/selection/SelectServerUseCase.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepositoryImpl.h"
#include "common/features/support/dao/SupportMessagesDao.h"
#include "common/ui/support/SupportInitializer.h"
#include "common/features/vpn/connection/VPNConnectionManager.h"
#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"
#include "common/features/vpn/handlers/DefaultAccelProtocolHandler.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/features/vpn/manager/VPNManagerImpl.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"
#include "common/features/websites/dao/WebsitesDao.h"
#include "common/features/websites/repository/WebSitesRepositoryImpl.h"
#include "common/features/websites/repository/WebsiteParser.h"
#include "common/presentation/accent/AccentManager.h"
#include "common/presentation/images/ImageBytesProvider.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/Prefetcher.h"
#include "common/presentation/lifecycle/AppLifecycle.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/presentation/text/CommonTextResolver.h"
#include "common/presentation/text/StringsManager.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <typeindex>

namespace tanvex::app::di {
namespace {

using common::di::Module;
using common::di::named;
using common::di::Qualifier;
using testbed::RegistryTestbed;
namespace cdi = common::di;

template <class T, class B>
bool is(const std::shared_ptr<B>& object)
{
    return object && typeid(*object) == typeid(T);
}

class WiringTest : public ::testing::Test {
protected:
    RegistryTestbed bed;
};

TEST_F(WiringTest, TheModulesLoadDepthFirstEachOnceTheAttachModuleLast)
{
    const std::vector<std::shared_ptr<const Module>> expected{
        cnRootModule(),
        cdi::ondravaCommonMultiplatform(),
        cdi::cnAccountModule(),
        cdi::cnAnalyticsModule(),
        cdi::cnAuthModule(),
        cdi::cnNetworkModule(),
        cdi::cnRemoteConfigModule(),
        cdi::cnSupportModule(),
        cdi::cnUtilsModule(),
        cdi::platformCNUtilsModule(),
        cdi::cnVpnAndServersModule(),
        cdi::cnPlatformModule(), // included twice: it keeps its first place
        cdi::cnApplePlatformModule(),
        cnComponentsModule(),
        cnNavigationModule(),
        platformModule(),
        bed.attachModule(),
    };
    EXPECT_EQ(bed.registry().loadOrder(), expected);
}

TEST_F(WiringTest, TheStartBuildsTheSevenCreatedAtStartSingletonsInTheirOrderAndNothingElse)
{
    using Check = std::pair<const char*, std::optional<std::size_t>>;
    const std::vector<Check> seven{
        {"ServersListHolderImpl", bed.firstBuild<common::servers::ServersListHolderImpl>()},
        {"OverrideImagesUseCaseImpl", bed.firstBuild<common::utils::OverrideImagesUseCaseImpl>()},
        {"VPNLogger", bed.firstBuild<common::vpn::VPNLogger>()},
        {"Connectivity", bed.firstBuild<common::network::Connectivity>()},
        {"AppleAccelProtocolHandler", bed.firstBuild<common::vpn::AppleAccelProtocolHandler>()},
        {"DefaultAccelProtocolHandler", bed.firstBuild<common::vpn::DefaultAccelProtocolHandler>()},
        {"ServersModalArgsProvider", bed.firstBuild<navigation::ServersModalArgsProvider>()},
    };
    const auto builds = bed.builds();
    std::optional<std::size_t> previous;
    for (const auto& [name, at] : seven) {
        ASSERT_TRUE(at) << name << " was not built by the start";
        EXPECT_TRUE(builds[*at].finished && !builds[*at].failed) << name;
        if (previous) {
            EXPECT_GT(*at, *previous) << name << " was built out of order";
        }
        previous = at;
    }
    // Every build the start made from outside is one of the seven (those not built already as
    // another one's dependency, like Connectivity inside VPNLogger).
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < builds.size(); ++i) {
        if (!builds[i].parent) {
            roots.push_back(i);
        }
    }
    std::vector<std::size_t> sevenRoots;
    for (const auto& check : seven) {
        if (!builds[*check.second].parent) {
            sevenRoots.push_back(*check.second);
        }
    }
    EXPECT_EQ(roots, sevenRoots);
    EXPECT_TRUE(bed.inside(*seven[3].second, *seven[2].second)) << "Connectivity is expected inside VPNLogger";
}

// A key two modules write: one object for get, both for getAll, the app's first.
struct SharedKeyCase {
    const char* name;
    std::function<bool(RegistryTestbed&)> winnerIsShared;
    std::function<std::vector<bool>(RegistryTestbed&)> allAreAppThenShared;
};
void PrintTo(const SharedKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharedKeyTest : public WiringTest, public ::testing::WithParamInterface<SharedKeyCase> {};

TEST_P(SharedKeyTest, TheSharedLibraryWinsGetAndTheAppComesFirstInGetAll)
{
    EXPECT_TRUE(GetParam().winnerIsShared(bed));
    EXPECT_EQ(GetParam().allAreAppThenShared(bed), (std::vector<bool>{true, true}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SharedKeyTest,
    ::testing::Values(SharedKeyCase{"TextResolver",
                                    [](RegistryTestbed& b) {
                                        return is<common::presentation::CommonTextResolver>(
                                            b.get<common::presentation::TextResolver>());
                                    },
                                    [](RegistryTestbed& b) {
                                        const auto all = b.registry().getAll<common::presentation::TextResolver>();
                                        if (all.size() != 2) {
                                            return std::vector<bool>(all.size(), false);
                                        }
                                        return std::vector<bool>{is<CommonXplTextResolver>(all[0]),
                                                                 is<common::presentation::CommonTextResolver>(all[1])};
                                    }},
                      SharedKeyCase{"ImageBytesProvider",
                                    [](RegistryTestbed& b) {
                                        return is<common::images::CommonImageBytesProvider>(
                                            b.get<common::images::ImageBytesProvider>());
                                    },
                                    [](RegistryTestbed& b) {
                                        const auto all = b.registry().getAll<common::images::ImageBytesProvider>();
                                        if (all.size() != 2) {
                                            return std::vector<bool>(all.size(), false);
                                        }
                                        return std::vector<bool>{all[0]->resolverId() ==
                                                                     CommonXplImageBytesProvider::ID,
                                                                 all[1]->resolverId() ==
                                                                     common::images::CommonImageBytesProvider::ID};
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::type_index> typesOf(const auto& objects)
{
    std::vector<std::type_index> out;
    for (const auto& o : objects) {
        out.emplace_back(typeid(*o));
    }
    return out;
}

TEST_F(WiringTest, TheStartUpTasksComeInTheirOrderEachOnceAndTheManagerHasThemAll)
{
    const std::vector<std::type_index> immediate{typeid(MainArtPrefetch), typeid(common::tracking::FBCoreInitializer),
                                                 typeid(common::tracking::InstallTracker)};
    // The shared StartUpTask key keeps the place of its first writer and names its last: the
    // macOS module's window title task.
    const std::vector<std::type_index> tasks{typeid(common::account::AccountRepositoryImpl),
                                             typeid(data::WindowTitleHandler),
                                             typeid(common::tracking::AnalyticsManagerImpl),
                                             typeid(common::tracking::CrashReporter),
                                             typeid(common::remote_config::ConfigLoaderImpl),
                                             typeid(common::questionnaire::SupportQuestionnaireRepositoryImpl),
                                             typeid(common::websites::WebSitesRepositoryImpl),
                                             typeid(common::support::SupportInitializer),
                                             typeid(common::servers::ServersRepositoryImpl),
                                             typeid(common::vpn::VPNManagerImpl)};
    EXPECT_EQ(typesOf(bed.registry().getAll<common::utils::ImmediateStartUpTask>()), immediate);
    EXPECT_EQ(typesOf(bed.registry().getAll<common::utils::StartUpTask>()), tasks);

    const auto manager = bed.get<common::utils::StartUpTaskManager>();
    EXPECT_EQ(bed.get<common::utils::StartUpTaskManager>(), manager);
    EXPECT_EQ(typesOf(manager->tasks()), tasks);
    EXPECT_EQ(typesOf(manager->immediateTasks()), immediate);
    EXPECT_FALSE(manager->immediateTasksExecuted());
    // The manager's lists hold the registry's singletons.
    EXPECT_EQ(manager->tasks().front(), std::static_pointer_cast<common::utils::StartUpTask>(
                                            std::dynamic_pointer_cast<common::account::AccountRepositoryImpl>(
                                                bed.get<common::account::AccountRepository>())));
    EXPECT_EQ(bed.builds<common::utils::StartUpTaskManager>(), 1);
}

TEST_F(WiringTest, TheDeeplinkUseCaseIsANewTokenUseCaseOnEveryRequest)
{
    const auto first = bed.get<common::utils::DeeplinkHandlingUseCase>();
    const auto second = bed.get<common::utils::DeeplinkHandlingUseCase>();
    EXPECT_TRUE(is<common::account::TokenDeeplinkHandlingUseCase>(first));
    EXPECT_TRUE(is<common::account::TokenDeeplinkHandlingUseCase>(second));
    EXPECT_NE(first, second);
    EXPECT_EQ(bed.registry().getAll<common::utils::DeeplinkHandlingUseCase>().size(), 1u);
}

// Singletons give one object, factories a new one per request (the database accessors are
// factories over the one accessor the database keeps).
struct KindCase {
    const char* name;
    std::function<std::shared_ptr<void>(RegistryTestbed&)> lookup;
    bool shared;
};
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class T>
KindCase single(const char* name, Qualifier q = {})
{
    return {name, [q](RegistryTestbed& b) -> std::shared_ptr<void> { return b.get<T>(q); }, true};
}
template <class T>
KindCase factory(const char* name)
{
    return {name, [](RegistryTestbed& b) -> std::shared_ptr<void> { return b.get<T>(); }, false};
}

class KindTest : public WiringTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, SingletonsAreSharedAndFactoriesNew)
{
    const auto first = GetParam().lookup(bed);
    const auto second = GetParam().lookup(bed);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first == second, GetParam().shared);
}

using namespace common;
INSTANTIATE_TEST_SUITE_P(
    Rows, KindTest,
    ::testing::Values(
        single<account::AccountRepository>("AccountRepository"),
        single<account::RestoreFlowManager>("RestoreFlowManager"),
        single<account::AccountApiHelper>("AccountApiHelper"),
        factory<account::AccountMetricHelper>("AccountMetricHelper"),
        factory<account::AccountMetricHelper::Lazy>("AccountMetricHelperLazy"),
        factory<account::TokenDeeplinkHandlingUseCase>("TokenDeeplinkHandlingUseCase"),
        single<tracking::AnalyticsManager>("AnalyticsManager"), single<tracking::InstallTracker>("InstallTracker"),
        single<tracking::CrashReporter>("CrashReporter"), single<tracking::MetricDao>("MetricDao"),
        factory<tracking::AnalyticsManager::Lazy>("AnalyticsManagerLazy"),
        factory<tracking::UserActionAnalytics>("UserActionAnalytics"),
        single<remote_config::ConfigLoader>("ConfigLoader"), single<remote_config::ConfigStore>("ConfigStore"),
        factory<remote_config::ConfigLoader::Lazy>("ConfigLoaderLazy"),
        single<network::ConnectivityManager>("ConnectivityManager"), single<network::IpDataLoader>("IpDataLoader"),
        factory<network::MetricInterceptor>("MetricInterceptor"), single<network::HttpClient>("HttpClient"),
        single<network::HttpClient>("HttpClientNoAnalytics", named(network::kNoAnalyticsClient)),
        single<network::HttpClient>("HttpClientMtls", named(network::kMtlsClient)),
        single<network::HttpClient>("HttpClientNoAnalyticsMtls", named(network::kNoAnalyticsMtlsClient)),
        single<network::DomainsManager>("DomainsManager"), single<support::SupportMessagesDao>("SupportMessagesDao"),
        single<lifecycle::AppLifecycle>("AppLifecycle"),
        single<utils::LoadingIndicationManager>("LoadingIndicationManager"),
        single<servers::ServersListHolder>("ServersListHolder"),
        single<websites::WebsitesRepository>("WebsitesRepository"),
        single<presentation::SnackBarManager>("SnackBarManager"), single<settings::SettingsStore>("SettingsStore"),
        factory<websites::WebsiteParser>("WebsiteParser"), single<websites::WebsitesDao>("WebsitesDao"),
        factory<servers::AppSettings>("AppSettings"), single<presentation::StringsManager>("StringsManager"),
        single<utils::LocaleManager>("LocaleManager"), factory<utils::AuthFormsChecker>("AuthFormsChecker"),
        single<accent::AccentManager>("AccentManager"), single<utils::OverrideImagesUseCase>("OverrideImagesUseCase"),
        factory<remote_config::ConditionParser>("ConditionParser"), single<images::ImageLoader>("ImageLoader"),
        single<images::Prefetcher>("Prefetcher"), single<vpn::VPNLogger>("VPNLogger"),
        single<servers::ServersDao>("ServersDao"), factory<servers::SelectServerUseCase>("SelectServerUseCase"),
        single<servers::ServersRepository>("ServersRepository"),
        single<vpn::VPNConnectionManager>("VPNConnectionManager"), single<vpn::VPNManager>("VPNManager"),
        single<vpn::VPNConnectionTracker>("VPNConnectionTracker"),
        single<vpn::VPNConnectionTracker::Lazy>("VPNConnectionTrackerLazy"),
        factory<utils::PlatformPermissionManager>("PlatformPermissionManager"),
        single<CommonXplTextResolver>("CommonXplTextResolver"),
        single<CommonXplImageBytesProvider>("CommonXplImageBytesProvider"), single<MainArtPrefetch>("MainArtPrefetch"),
        factory<navigation::PersonalServersArgsProvider>("PersonalServersArgsProvider"),
        factory<navigation::MainArgsProvider>("MainArgsProvider"),
        factory<navigation::SignUpArgsProvider>("SignUpArgsProvider"),
        single<navigation::ServersModalArgsProvider>("ServersModalArgsProvider"),
        factory<utils::AppWebLauncher>("AppWebLauncher"), single<NoInternetTracker>("NoInternetTracker"),
        single<NoInternetLaunchCheck>("NoInternetLaunchCheck")),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WiringTest, EachRootGetsAPopUpManagerOfItsOwnOverItsNavigatorAndTheSharedLaunchCheck)
{
    navigation::testing::RouteHarness routes({navigation::CNSplashArgs::instance()});
    const auto params = common::di::Parameters::of(routes.navigator);
    const auto first = bed.registry().get<PopUpManager>(params);
    const auto second = bed.registry().get<PopUpManager>(params);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(bed.get<NoInternetLaunchCheck>()->done);
    EXPECT_EQ(bed.get<NoInternetTracker>()->analytics().group(), tracking::UserActionAnalytics::Group::PopUp);
    first->onDestroy();
    second->onDestroy();
}

TEST_F(WiringTest, TheHoldersResolveTheirObjectOnlyWhenRead)
{
    // The start built the account repository and, for the OpenVPN handler, the tracker's holder.
    ASSERT_EQ(bed.builds<account::AccountRepositoryImpl>(), 1);
    ASSERT_EQ(bed.builds<vpn::VPNConnectionTracker::Lazy>(), 1);
    (void)bed.get<account::AccountRepository>();
    EXPECT_EQ(bed.builds<remote_config::ConfigLoaderImpl>(), 0);
    EXPECT_EQ(bed.builds<account::AccountMetricHelper>(), 0);
    EXPECT_EQ(bed.builds<vpn::VPNConnectionTracker>(), 0);

    const auto tracker = bed.get<vpn::VPNConnectionTracker::Lazy>();
    EXPECT_FALSE(tracker->isInitialized());
    EXPECT_EQ(bed.builds<vpn::VPNConnectionTracker>(), 0);
    EXPECT_EQ(tracker->shared(), bed.get<vpn::VPNConnectionTracker>());
    EXPECT_EQ(tracker->shared(), tracker->shared());
    EXPECT_EQ(bed.builds<vpn::VPNConnectionTracker>(), 1);

    // Every account-metric holder makes a helper of its own; the loader and analytics holders
    // hand out the one singleton.
    const auto metricsA = bed.get<account::AccountMetricHelper::Lazy>();
    const auto metricsB = bed.get<account::AccountMetricHelper::Lazy>();
    EXPECT_EQ(bed.builds<account::AccountMetricHelper>(), 0);
    EXPECT_NE(metricsA->value(), metricsB->value());
    EXPECT_EQ(metricsA->value(), metricsA->value());
    const auto loader = bed.get<remote_config::ConfigLoader::Lazy>();
    EXPECT_FALSE(loader->isInitialized());
    EXPECT_EQ(loader->value(), bed.get<remote_config::ConfigLoader>());
    EXPECT_EQ(bed.get<tracking::AnalyticsManager::Lazy>()->value(), bed.get<tracking::AnalyticsManager>());
}

TEST_F(WiringTest, TheDomainExecutorBuildsTheInstrumentedClientsWithoutTheAnalyticsManager)
{
    const auto builds = bed.builds();
    const auto domains = bed.firstBuild<network::DomainsManagerImpl>();
    const auto analytics = bed.firstBuild<tracking::AnalyticsManagerImpl>();
    ASSERT_TRUE(domains && analytics);
    // The manager comes with the logger, which takes it; no client, interceptor or the domain
    // executor builds it.
    EXPECT_TRUE(bed.inside(*analytics, *bed.firstBuild<vpn::VPNLogger>()));
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const bool networkObject = builds[i].type == typeid(network::HttpClient) ||
                                   builds[i].is<network::MetricInterceptor>() ||
                                   builds[i].is<network::DomainsManagerImpl>();
        EXPECT_FALSE(networkObject && bed.inside(*analytics, i)) << "built inside build " << i;
    }
    // The clients the executor was the first to ask for, each with its own recorder, and the
    // holders of those recorders left unread.
    std::map<QString, int> clients;
    int interceptors = 0;
    for (std::size_t i = *domains + 1; i < builds.size(); ++i) {
        if (!bed.inside(i, *domains)) {
            continue;
        }
        if (builds[i].type == typeid(network::HttpClient)) {
            ++clients[builds[i].qualifier];
        }
        interceptors += builds[i].is<network::MetricInterceptor>() ? 1 : 0;
        EXPECT_FALSE(builds[i].type == typeid(tracking::AnalyticsManagerImpl));
    }
    EXPECT_EQ(clients, (std::map<QString, int>{{QString(), 1},
                                               {QString::fromLatin1(network::kMtlsClient), 1},
                                               {QString::fromLatin1(network::kNoAnalyticsMtlsClient), 1}}));
    EXPECT_EQ(interceptors, 2);
    // The fourth client was made for the analytics manager, before the executor.
    const auto plain = bed.firstBuild<network::HttpClient>(QString::fromLatin1(network::kNoAnalyticsClient));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(bed.inside(*plain, *analytics));
    EXPECT_EQ(bed.builds<network::HttpClient>(QString::fromLatin1(network::kNoAnalyticsClient)), 1);
}

TEST_F(WiringTest, TheAppTextsLoadThroughTheRegistrysCipher)
{
    const auto texts = bed.get<CommonXplTextResolver>();
    coroutines::drive(texts->awaitInitialSetup());
    EXPECT_FALSE(texts->loadError()) << texts->loadError()->message.toStdString();
    EXPECT_FALSE(texts->table().empty());
}

servers::ServerEntity serverRow(QString id, QString country)
{
    servers::ServerEntity e;
    e.id = std::move(id);
    e.ip = QStringLiteral("10.1.0.1");
    e.city = country + QStringLiteral(" city");
    e.country = country;
    e.countryName = country;
    e.host = QStringLiteral("hoster");
    e.config = QStringLiteral("remote 10.1.0.1\n");
    e.type = QStringLiteral("openvpn_xor");
    e.accessTier = 1;
    e.isRunning = true;
    return e;
}

std::map<QString, QString> titles(const ui::servers::TierRows& rows)
{
    std::map<QString, QString> out;
    for (const auto& [tier, items] : rows.tiers) {
        for (const auto& item : items) {
            out[item.id] = text::toString(item.title);
        }
    }
    return out;
}

TEST_F(WiringTest, TheCountryRowsWaitForServersAndFollowTheLanguage)
{
    const auto provider = bed.get<navigation::ServersModalArgsProvider>();
    const auto rows = provider->rows();
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(); // the catalogue is empty: its rows are none
    }
    EXPECT_TRUE(rows.value().empty());

    coroutines::drive(
        bed.get<servers::ServersDao>()->insertServers({serverRow(QStringLiteral("de1"), QStringLiteral("DE")),
                                                       serverRow(QStringLiteral("fr1"), QStringLiteral("FR"))}));
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return titles(rows.value()).size() == 2; }, 20000));
    const auto english = titles(rows.value());
    EXPECT_EQ(english.at(QStringLiteral("DE")), QStringLiteral("Germany"));

    coroutines::drive(bed.get<utils::LocaleManager>()->setLocale(QStringLiteral("zh")));
    ASSERT_TRUE(coroutines::processEventsUntil(
        [&] { return titles(rows.value()).at(QStringLiteral("DE")) != english.at(QStringLiteral("DE")); }, 20000));
    EXPECT_EQ(titles(rows.value()).at(QStringLiteral("DE")), QStringLiteral("德国"));
    EXPECT_EQ(titles(rows.value()).size(), 2u);
}

// Launches work into the application scope as it goes (with the registry that holds it).
class LaunchesAsItGoes {
public:
    explicit LaunchesAsItGoes(std::shared_ptr<bool> ran) : m_ran(std::move(ran)) {}
    ~LaunchesAsItGoes()
    {
        common::app::applicationScope().launch([ran = m_ran]() -> coroutines::Task<void> {
            co_await coroutines::delay(1000);
            *ran = true;
        });
    }
    LaunchesAsItGoes(const LaunchesAsItGoes&) = delete;
    LaunchesAsItGoes& operator=(const LaunchesAsItGoes&) = delete;

private:
    std::shared_ptr<bool> m_ran;
};

// What the registry's objects launch into the application scope as they go ends with the bed:
// none of it runs on in the tests that come after.
TEST(TestbedEndTest, WorkLaunchedAsTheRegistryGoesEndsWithTheBed)
{
    coroutines::ScopedVirtualClock clock;
    const auto ran = std::make_shared<bool>(false);
    {
        RegistryTestbed bed({.attach = [ran](Module& m) {
            m.single<LaunchesAsItGoes>([ran] { return std::make_shared<LaunchesAsItGoes>(ran); });
        }});
        ASSERT_TRUE(bed.get<LaunchesAsItGoes>());
    }

    clock->advanceBy(1000);

    EXPECT_FALSE(*ran) << "the work ran on after the bed";
    EXPECT_EQ(common::app::applicationScope().job()->activeChildren(), 0u);
}

} // namespace
} // namespace tanvex::app::di
