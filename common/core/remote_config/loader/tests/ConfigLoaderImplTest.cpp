#include "common/core/remote_config/loader/ConfigLoaderImpl.h"

// NetworkTestSupport.h defines the QString printer that TempSettings.h would define again.
#include "common/core/network/http/tests/NetworkTestSupport.h"
#define TANVEX_TEST_QSTRING_PRINTTO
#include "common/core/cache/settings/tests/TempSettings.h"

#include "common/core/cache/settings/WWKeys.h"
#include "common/core/network/domains/DomainsManagerImpl.h"
#include "common/core/remote_config/cohorts/tests/FanOutDocument.h"
#include "common/core/remote_config/store/ConfigKeys.h"
#include "common/core/remote_config/store/ConfigStoreImpl.h"
#include "common/core/remote_config/store/tests/ConfigTestSupport.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "tests/support/https_test_server/HttpsTestServer.h"
#include "tests/support/CaseText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tanvex::common::remote_config {
namespace {

using coroutines::Task;
using testing::TestIdentity;
using tests::drive;
using tests::HttpsTestServer;
using Reply = HttpsTestServer::Reply;

class FakeIpDataLoader final : public network::IpDataLoader {
public:
    std::optional<json::JsonValue> info;
    QString countryCode() const override { return {}; }
    coroutines::StateFlow<QString> countryCodeFlow() const override { return m_code; }
    Task<void> awaitInitialization() override { co_return; }
    Task<void> fetchCountry() override { co_return; }
    Task<std::optional<QString>> ip() override { co_return std::nullopt; }
    Task<std::optional<json::JsonValue>> ipInfo() override { co_return info; }

private:
    coroutines::MutableStateFlow<QString> m_code;
};

class FakeAppInfo final : public utils::AppInfoProvider {
public:
    QString applicationBundleId() const override { return QStringLiteral("com.tanvex.mac"); }
    QString countryCode() const override { return QStringLiteral("DE"); }
    QString deviceModel() const override { return {}; }
    std::optional<QString> idfa() const override { return std::nullopt; }
    QString manufacturer() const override { return {}; }
    QString systemLocale() const override { return QStringLiteral("de"); }
    QString systemVersion() const override { return {}; }
    Task<QString> dateOfInstallation() override { co_return QString(); }
    Task<QString> deviceId() override { co_return QString(); }
};

// Two cohorts a (30) and b (70) under the app section, with an update feed in the item.
constexpr const char* kDocument = R"({"api_domains":["http://ignored"],"macos":{"split":[
    {"id":"a","weight":30,"macos":{},"in_app_update":{"type":"regular","link":"L","app_version":"9.0",
        "app_cast_link":"https://feed/a.xml"}},
    {"id":"b","weight":70,"macos":{}}]}})";

class ConfigLoaderImplTest : public settings::testing::TempSettings {
protected:
    ConfigLoaderImplTest()
    {
        server.setDefault(QStringLiteral("a"), Reply{.body = kDocument});
        server.setDefault(QStringLiteral("b"), Reply{.body = kDocument});
    }

    // The stored domain lists point at the test server; no mutual-TLS domains.
    void useDomains(const QStringList& names)
    {
        QStringList urls;
        for (const QString& name : names) {
            urls.append(server.baseUrl(name));
        }
        await(store->set(settings::WWKeys::ApiDomains(), urls));
        await(store->set(settings::WWKeys::ApiDomainsMtls(), QStringList()));
    }

    std::shared_ptr<ConfigLoaderImpl> makeLoader(qint64 draw = 0)
    {
        auto client = std::make_shared<network::HttpClient>(network::HttpClientConfig{});
        domains = std::make_shared<network::DomainsManagerImpl>(configs, identity, client, client, client, client);
        ConfigLoaderOptions options;
        options.random = [draw](qint64) { return draw; };
        options.locale = [] {
            return utils::SystemLocaleInfo(QStringLiteral("de"), QStringLiteral("de-DE"), QStringLiteral("de"));
        };
        return std::make_shared<ConfigLoaderImpl>(configs, store, ipData, std::make_shared<FakeAppInfo>(), domains,
                                                  std::make_shared<tracking::UserActionAnalytics>(analytics, identity),
                                                  identity, options);
    }

    std::optional<QString> stored(const char* key) const { return layer->getStringOrNull(QString::fromLatin1(key)); }

    // Runs the loader's start-up task to its end, with the real sockets.
    void runStartUp(const std::shared_ptr<ConfigLoaderImpl>& loader)
    {
        drive(loader->execute());
        coroutines::processEventsUntil([] { return false; }, 50); // the fire-and-forget event
    }

    [[nodiscard]] int passedCheckEvents() const
    {
        int n = 0;
        for (const auto& e : analytics->events()) {
            if (e.trackingValues.find(u"action") && *e.trackingValues.find(u"action") == u"passedCheckFromAppBackend") {
                EXPECT_EQ(*e.trackingValues.find(u"actionGroup"), QStringLiteral("Config"));
                ++n;
            }
        }
        return n;
    }

    HttpsTestServer server{{{.name = QStringLiteral("a"), .tls = false}, {.name = QStringLiteral("b"), .tls = false}},
                           tests::pkiDirectory()};
    std::shared_ptr<TestIdentity> identity = std::make_shared<TestIdentity>();
    std::shared_ptr<ConfigStoreImpl> configs = std::make_shared<ConfigStoreImpl>(store, ConditionParser(), identity);
    std::shared_ptr<FakeIpDataLoader> ipData = std::make_shared<FakeIpDataLoader>();
    std::shared_ptr<tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<tracking::testing::FakeAnalyticsManager>();
    std::shared_ptr<network::DomainsManagerImpl> domains;
};

TEST_F(ConfigLoaderImplTest, FirstStartSendsOneGetAndStoresTheChosenCohort)
{
    useDomains({QStringLiteral("a")});
    const auto loader = makeLoader(29999999); // the last draw that falls into a
    EXPECT_FALSE(loader->initialSetupDone().value());
    runStartUp(loader);

    const QJsonArray requests = server.requests(QStringLiteral("a"));
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject request = requests[0].toObject();
    EXPECT_EQ(request[QStringLiteral("method")].toString(), QStringLiteral("GET"));
    const QUrl url(request[QStringLiteral("path")].toString());
    EXPECT_EQ(url.path(), QStringLiteral("/rest/applicationConfigs/config"));
    const auto items = QUrlQuery(url).queryItems();
    QStringList names;
    for (const auto& [name, value] : items) {
        names.append(name);
    }
    EXPECT_EQ(names, (QStringList{"appTitle", "appName", "appVersion", "countryCode", "timestamp"}));
    const utils::ConfigCoordinates coordinates = utils::configCoordinates(*identity, utils::ConfigType::Main);
    EXPECT_EQ(items[1].second, coordinates.appName);
    EXPECT_EQ(items[2].second, coordinates.appVersion);
    EXPECT_EQ(items[3].second, QStringLiteral("CN"));
    EXPECT_GT(items[4].second.toLongLong(), 1600000000000LL);
    const QJsonObject headers = request[QStringLiteral("headers")].toObject();
    EXPECT_EQ(headers[QStringLiteral("authorization")].toString(), identity->configAuthorizationKey());
    EXPECT_EQ(headers[QStringLiteral("content-type")].toString(), QStringLiteral("application/json"));
    EXPECT_TRUE(request[QStringLiteral("body")].toString().isEmpty());

    ASSERT_TRUE(stored("MainConfig"));
    // The leaf's weight: 100 x 100 x 30 x 100.
    EXPECT_TRUE(stored("MainConfig")->startsWith(QStringLiteral(R"({"id":"a","weight":3e+07,"item":{)")))
        << stored("MainConfig")->toStdString();
    EXPECT_EQ(layer->getBooleanOrNull(QStringLiteral("passed_cn_check")), true);
    EXPECT_EQ(passedCheckEvents(), 1);
    EXPECT_EQ(stored("AppCastUrl"), QStringLiteral("\"https://feed/a.xml\""));
    EXPECT_TRUE(loader->initialSetupDone().value());
    // The remote domain list of the chosen item now serves the domain rotation.
    EXPECT_EQ(drive(configs->getApiDomains()), QStringList{QStringLiteral("http://ignored")});
}

TEST_F(ConfigLoaderImplTest, LaterStartKeepsTheCohortSendsNoEventAndLeavesTheFeed)
{
    useDomains({QStringLiteral("a")});
    await(store->set(ConfigKeys::AppCastUrl(), QStringLiteral("https://old")));
    await(configs->mainCohort()->set(MainCohort{QStringLiteral("b"), 70.0f, {}}));
    const auto loader = makeLoader(0); // a draw would give a; the stored id b sticks
    runStartUp(loader);

    EXPECT_TRUE(stored("MainConfig")->startsWith(QStringLiteral(R"({"id":"b","weight":7e+07,)")));
    EXPECT_EQ(passedCheckEvents(), 0);
    EXPECT_FALSE(layer->getBooleanOrNull(QStringLiteral("passed_cn_check")).has_value());
    EXPECT_EQ(stored("AppCastUrl"), QStringLiteral("\"https://old\"")); // b has no feed
}

TEST_F(ConfigLoaderImplTest, UnavailableOnEveryDomainChangesNothing)
{
    useDomains({QStringLiteral("a"), QStringLiteral("b")});
    server.setDefault(QStringLiteral("a"), Reply{.status = 503, .body = "{}"});
    server.setDefault(QStringLiteral("b"), Reply{.status = 503, .body = "{}"});
    const auto loader = makeLoader();

    const Result<void> result = drive(loader->updateConfigData(std::nullopt));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, QStringLiteral("Http: 503"));
    EXPECT_EQ(server.requests(QStringLiteral("a")).size() + server.requests(QStringLiteral("b")).size(), 2);
    EXPECT_FALSE(loader->initialSetupDone().value());

    runStartUp(loader);
    EXPECT_TRUE(loader->initialSetupDone().value()); // the gate opens even so
    EXPECT_FALSE(stored("MainConfig").has_value());
    EXPECT_FALSE(stored("passed_cn_check").has_value());
    EXPECT_FALSE(stored("AppCastUrl").has_value());
    EXPECT_EQ(passedCheckEvents(), 0);
}

struct BadDocument {
    const char* name;
    const char* body;
};

void PrintTo(const BadDocument& c, std::ostream* os)
{
    ::tanvex::test::printText(c.body, os);
}

class ConfigLoaderBadDocumentTest : public ConfigLoaderImplTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(ConfigLoaderBadDocumentTest, FailsAndKeepsTheStoredCohort)
{
    useDomains({QStringLiteral("a")});
    const MainCohort before{QStringLiteral("old"), 100.0f, {}};
    await(configs->mainCohort()->set(before));
    const QString storedBefore = *stored("MainConfig");
    server.setDefault(QStringLiteral("a"), Reply{.body = GetParam().body});

    const Result<void> result = drive(makeLoader()->updateMainConfigData());
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(stored("MainConfig"), storedBefore);
    EXPECT_FALSE(stored("AppCastUrl").has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigLoaderBadDocumentTest,
                         ::testing::Values(BadDocument{"NotAnObject", "[1]"}, BadDocument{"NotJson", "nope{"},
                                           BadDocument{"BlankId",
                                                       R"({"in_app_update":{"type":"r","link":"L","app_version":"1",
                          "app_cast_link":"https://feed"}})"},
                                           BadDocument{"ZeroWeights", R"({"id":"x","weight":0})"},
                                           BadDocument{"UndecodableItem", R"({"id":"x","api_domains":{"a":1}})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigLoaderImplTest, ADocumentThatFansOutPastTheCohortBoundFailsAndKeepsTheStoredCohort)
{
    useDomains({QStringLiteral("a")});
    const MainCohort before{QStringLiteral("old"), 100.0f, {}};
    await(configs->mainCohort()->set(before));
    const QString storedBefore = *stored("MainConfig");
    for (const auto& [branches, levels] : {std::pair{6, 8}, std::pair{3, 12}}) {
        SCOPED_TRACE(levels);
        server.setDefault(QStringLiteral("a"), Reply{.body = testing::fanOutDocument(branches, levels)});
        const Result<void> result = drive(makeLoader()->updateMainConfigData());
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(result.error().message.contains(QLatin1String("more than 4096 cohorts")))
            << result.error().message.toStdString();
        EXPECT_EQ(stored("MainConfig"), storedBefore);
        EXPECT_FALSE(stored("AppCastUrl").has_value());
    }
}

TEST_F(ConfigLoaderImplTest, WhiteLogicPostsTheRequestBodyUntilTheCheckPassed)
{
    identity->whiteLogic = true;
    ipData->info = json::parse(QByteArrayView(R"({"ip":"1.2.3.4","country":"DE"})")).value();
    useDomains({QStringLiteral("a")});
    server.setDefault(QStringLiteral("a"), Reply{.body = R"({"id":"x"})"});
    const auto loader = makeLoader();
    for (int i = 0; i < 2; ++i) {
        const Result<void> result = drive(loader->updateMainConfigData());
        ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
    }

    const QJsonArray requests = server.requests(QStringLiteral("a"));
    ASSERT_EQ(requests.size(), 2);
    const QJsonObject first = requests[0].toObject();
    EXPECT_EQ(first[QStringLiteral("method")].toString(), QStringLiteral("POST"));
    EXPECT_EQ(QUrl(first[QStringLiteral("path")].toString()).path(),
              QStringLiteral("/rest/applicationConfigs/configData"));
    EXPECT_EQ(first[QStringLiteral("body")].toString(),
              QStringLiteral(R"({"bundle_id":"com.tanvex.mac","device_locale":"DE","device_country":"DE",)"
                             R"("ip_data":{"ip":"1.2.3.4","country":"DE"}})"));
    const QJsonObject second = requests[1].toObject();
    EXPECT_EQ(second[QStringLiteral("method")].toString(), QStringLiteral("GET"));
    EXPECT_EQ(QUrl(second[QStringLiteral("path")].toString()).path(),
              QStringLiteral("/rest/applicationConfigs/config"));
}

TEST_F(ConfigLoaderImplTest, BuiltInDefaultCountsAsTheFirstConfiguration)
{
    identity->defaultConfig = QStringLiteral(R"({"id":"default"})");
    useDomains({QStringLiteral("a")});
    server.setDefault(QStringLiteral("a"), Reply{.status = 503});
    const auto loader = makeLoader();
    runStartUp(loader);
    EXPECT_TRUE(stored("MainConfig")->startsWith(QStringLiteral(R"({"id":"default")")));
    EXPECT_EQ(passedCheckEvents(), 1);
}

TEST_F(ConfigLoaderImplTest, AwaitInitialSetupWaitsForTheGate)
{
    useDomains({QStringLiteral("a")});
    const auto loader = makeLoader();
    auto waiting = scope->async(loader->awaitInitialSetup());
    EXPECT_FALSE(waiting.isCompleted());
    runStartUp(loader);
    EXPECT_TRUE(waiting.isCompleted());
    drive(loader->awaitInitialSetup()); // at once now
}

TEST_F(ConfigLoaderImplTest, CancellingTheCallerIsNotTurnedIntoAResult)
{
    useDomains({QStringLiteral("a")});
    server.setDefault(QStringLiteral("a"), Reply::hang());
    const auto loader = makeLoader();
    bool gotResult = false;
    const coroutines::Job job = scope->launch([loader, &gotResult]() -> Task<void> {
        (void)co_await loader->updateConfigData(std::nullopt);
        gotResult = true;
    });
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return server.requests(QStringLiteral("a")).size() == 1; }));
    job.cancel();
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return job.isCompleted(); }));
    EXPECT_FALSE(gotResult);
    EXPECT_FALSE(stored("MainConfig").has_value());
}

TEST(ConfigLoaderLazyTest, CreatesTheLoaderOnceOnFirstRead)
{
    int made = 0;
    const ConfigLoader::Lazy lazy([&made]() -> std::shared_ptr<ConfigLoader> {
        ++made;
        return std::shared_ptr<ConfigLoader>(reinterpret_cast<ConfigLoader*>(&made), [](ConfigLoader*) {});
    });
    EXPECT_FALSE(lazy.isInitialized());
    EXPECT_EQ(lazy.value(), lazy.value());
    EXPECT_TRUE(lazy.isInitialized());
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace tanvex::common::remote_config
