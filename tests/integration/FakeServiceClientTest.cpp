// The client's real HTTP clients, domain rotation, configuration loader, account repository and
// server repository wired by hand against the local fake service.
#include "common/core/network/http/tests/NetworkTestSupport.h"
#define TANVEX_TEST_QSTRING_PRINTTO
#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/database/SqliteConnection.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/cache/settings/WWKeys.h"
#include "common/core/network/NetworkClients.h"
#include "common/core/network/domains/DomainsManagerImpl.h"
#include "common/core/network/metrics/MetricInterceptor.h"
#include "common/core/network/metrics/tests/FakeAnalyticsEventSender.h"
#include "common/core/network/mtls/MTLSHttpClientProviderImpl.h"
#include "common/core/remote_config/loader/ConfigLoaderImpl.h"
#include "common/core/remote_config/store/ConfigStoreImpl.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/AppUtilsImpl.h"
#include "common/features/account/AccountRepositoryImpl.h"
#include "common/features/account/ConfigStoreAccountConfig.h"
#include "common/features/servers/dao/ServersDao_Impl.h"
#include "common/features/servers/repository/ServersKeys.h"
#include "common/features/servers/repository/ServersRepositoryImpl.h"
#include "platform/keychain/Keychain.h"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/prctl.h>

namespace tanvex::common {
namespace {

using coroutines::Task;
using tests::drive;

// The same constant answers deviceId() in FixedAppInfo and is expected in the autoreg data of the
// first test.
const QString kDeviceId = QStringLiteral("integration-device-1");
// Goes to the service on its command line and to the client through MacIdentity, so both sides
// must agree on it for the Authorization check to hold.
const QString kConfigKey = QStringLiteral("integration-config-key-0123456789");

// One instance serves both sides: SetUp() derives the service's configuration app name from it,
// and the first test hands the same object to the client classes. A value changed here therefore
// reaches both.
class MacIdentity final : public utils::AppIdentity {
public:
    qint32 analyticsProjectId() const override { return 830; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("2.3.0"); }
    QString configAuthorizationKey() const override { return kConfigKey; }
    utils::ConfigScheme configScheme() const override { return utils::LegacyConfigScheme{QStringLiteral("cfg_1.0")}; }
    bool hasWhiteLogic() const override { return false; }
    utils::Platform platform() const override { return utils::Platform::MacOS; }
    QString platformMetricKey() const override { return QStringLiteral("MacOS"); }
    QString versionSuffix() const override { return QString(); }
    // Offers no default configuration, so what the first test loads cannot have come from here.
    Task<std::optional<QString>> defaultMainConfig() const override { co_return std::nullopt; }
};

class FixedAppInfo final : public utils::AppInfoProvider {
public:
    QString applicationBundleId() const override { return QStringLiteral("com.tanvex.mac"); }
    QString countryCode() const override { return QStringLiteral("DE"); }
    QString deviceModel() const override { return QStringLiteral("Mac14,2"); }
    std::optional<QString> idfa() const override { return std::nullopt; }
    QString manufacturer() const override { return QStringLiteral("Apple"); }
    QString systemLocale() const override { return QStringLiteral("en"); }
    QString systemVersion() const override { return QStringLiteral("14.0"); }
    Task<QString> dateOfInstallation() override { co_return QStringLiteral("2024-01-01"); }
    Task<QString> deviceId() override { co_return kDeviceId; }
};

// Completes every call at once without a request and reports no country and no address, so the
// result does not depend on where the test machine is.
class NoIpData final : public network::IpDataLoader {
public:
    QString countryCode() const override { return {}; }
    coroutines::StateFlow<QString> countryCodeFlow() const override { return m_code; }
    Task<void> awaitInitialization() override { co_return; }
    Task<void> fetchCountry() override { co_return; }
    Task<std::optional<QString>> ip() override { co_return std::nullopt; }
    Task<std::optional<json::JsonValue>> ipInfo() override { co_return std::nullopt; }

private:
    // Nothing writes to it: the flow handed out by countryCodeFlow() keeps its initial value.
    coroutines::MutableStateFlow<QString> m_code;
};

// A value that is no array gives an empty list, so a key missing from the service's description
// shows up as no domains. An element that is no string becomes an empty string.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& s : v.toArray()) {
        out.append(s.toString());
    }
    return out;
}

// Keeps the order and any repeats, which lets the tests compare the sequence of parameters:
// "appTitle=a&appName=b" gives appTitle, appName. An empty query gives one empty name, not an
// empty list.
QStringList parameterNames(const QJsonObject& request)
{
    QStringList names;
    for (const QString& pair : request.value(QStringLiteral("query")).toString().split(u'&')) {
        // Cuts at the first '=', so a value that itself contains '=' does no harm; a pair without
        // one is kept whole.
        names.append(pair.section(u'=', 0, 0));
    }
    return names;
}

// Undoes two layers: percent-encoding first, since Base64's '+', '/' and '=' may arrive escaped,
// then the Base64 itself. "data=YT1i" gives "a=b"; without a data parameter the result is empty.
QString decodedData(const QJsonObject& request)
{
    const QUrlQuery q(request.value(QStringLiteral("query")).toString());
    return QString::fromUtf8(
        QByteArray::fromBase64(q.queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded).toLatin1()));
}

// The four clients as the network module makes them, without the module's other objects (no
// connectivity reporting): plain and through `provider`, the unqualified and "mtls" ones with a
// metric hook of their own.
struct Clients {
    std::shared_ptr<network::HttpClient> noAnalyticsClient;
    std::shared_ptr<network::HttpClient> noAnalyticsMtlsClient;
    std::shared_ptr<network::HttpClient> client;
    std::shared_ptr<network::HttpClient> mtls;
};

// Calls `newMetricInterceptor` twice, once for each client that gets a hook, so the two do not
// share an interceptor. The two noAnalytics clients are left without one.
Clients makeClients(network::MTLSHttpClientProvider& provider,
                    const std::function<std::shared_ptr<network::MetricInterceptor>()>& newMetricInterceptor)
{
    const auto common = [](network::HttpClientConfig& config) { network::setup(config, {}); };
    const auto plain = [&common] {
        network::HttpClientConfig config;
        common(config);
        return std::make_shared<network::HttpClient>(std::move(config));
    };
    // Filled by position, in the order the fields are declared. All four have the same type, so
    // reordering the fields without changing this line would still compile and swap plain and
    // mutual-TLS clients.
    Clients clients{plain(), provider.get(common), plain(), provider.get(common)};
    clients.client->addSendInterceptor(newMetricInterceptor());
    clients.mtls->addSendInterceptor(newMetricInterceptor());
    return clients;
}

// GoogleTest builds a new fixture for each test, so each one has its own service process, profile
// folder and data folder, and the request log starts from nothing. SetUp() fills `service` with
// what the process says about itself; the tests take every address and key from there.
class FakeServiceClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const utils::ConfigCoordinates coordinates = utils::configCoordinates(*identity, utils::ConfigType::Main);
        m_service.setProgram(qEnvironmentVariable("TANVEX_PYTHON", QStringLiteral("/usr/bin/python3")));
        // The script path has no fallback of its own: the shared test main sets TANVEX_SOURCE_DIR
        // when it is empty. The 500 servers asked for here are the row count the first test
        // expects in the database.
        m_service.setArguments(
            {qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/tools/fake_service/fake_service.py"),
             QStringLiteral("--profile"), m_profile.path(), QStringLiteral("--servers"), QStringLiteral("500"),
             QStringLiteral("--config-key"), kConfigKey, QStringLiteral("--config-app-name"), coordinates.appName});
        // Errors of the service appear in the test's own output, while its standard output is
        // discarded and needs no reader.
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_service.setStandardOutputFile(QProcess::nullDevice());
        // Runs in the child before the program starts, so it has to be set before start(). If the
        // test process dies without reaching TearDown(), the kernel sends the service SIGTERM and
        // it does not linger.
        m_service.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_service.start();
        ASSERT_TRUE(m_service.waitForStarted(10000));
        const QString ready = m_profile.filePath(QStringLiteral("service.json"));
        // Waits for content and not just for the file to exist: a missing file and one that is
        // created but still empty both have size 0.
        ASSERT_TRUE(coroutines::processEventsUntil([&] { return QFile(ready).size() > 0; }, 30000));
        QThread::msleep(50); // the file is written in one go; let the writer close it
        QFile file(ready);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Text that does not parse leaves an empty object, and every later lookup in it then gives
        // an empty value.
        service = QJsonDocument::fromJson(file.readAll()).object();

        // The plain and tracking domains present certificates of the service's test CA.
        m_previousTls = QSslConfiguration::defaultConfiguration();
        // Works on a copy and adds to its certificates, so the authorities trusted before stay
        // trusted and the saved configuration remains unchanged for TearDown().
        QSslConfiguration tls = m_previousTls;
        tls.addCaCertificates(QSslCertificate::fromPath(service.value(QStringLiteral("ca_file")).toString()));
        // This default is process-wide and is picked up by connections configured after it, so it
        // has to be set before a test builds its clients.
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    void TearDown() override
    {
        // Later tests in the same process would otherwise go on trusting this service's CA.
        QSslConfiguration::setDefaultConfiguration(m_previousTls);
        m_service.terminate();
        // Asks with SIGTERM first and kills after five seconds. The second wait collects the
        // killed process. When the service has already ended, the wait returns false and kill()
        // has nothing to do.
        if (!m_service.waitForFinished(5000)) {
            m_service.kill();
            m_service.waitForFinished(5000);
        }
    }

    // Reads the service's request log over its control address, with a network manager of its own
    // so that the clients under test are not involved. `path` is appended as it stands, unescaped.
    // An answer that does not parse gives an empty array, which the size checks in the first test
    // report.
    QJsonArray requests(const QString& path)
    {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(
            QUrl(service.value(QStringLiteral("control_url")).toString() + QStringLiteral("/requests?path=") + path)));
        coroutines::processEventsUntil([reply] { return reply->isFinished(); }, 10000);
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        reply->deleteLater();
        // Accepts both a bare array and an object that holds the array under "requests".
        return doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("requests")).toArray();
    }

    std::shared_ptr<const MacIdentity> identity = std::make_shared<MacIdentity>();
    QTemporaryDir m_profile;
    QTemporaryDir m_data;
    // Declared after the two folders and so destroyed before them: the process is gone before its
    // profile folder is removed.
    QProcess m_service;
    QJsonObject service;
    QSslConfiguration m_previousTls;
};

// Seeds the settings, wires the objects from the bottom up, drives the three start-up steps, then
// checks them from outside: through the service's request log and through the database file.
TEST_F(FakeServiceClientTest, FirstStartRegistersLoadsTheConfigurationAndStoresTheServerList)
{
    auto settingsStore = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(m_data.filePath(QStringLiteral("settings.ini"))));
    // The domain lists and the server list key have to be stored before the loader runs, since
    // they are what points the client at this service.
    drive(settingsStore->set(settings::WWKeys::ApiDomains(), strings(service.value(QStringLiteral("api_domains")))));
    drive(
        settingsStore->set(settings::WWKeys::ApiDomainsMtls(), strings(service.value(QStringLiteral("mtls_domains")))));
    drive(settingsStore->set(settings::WWKeys::TrackingDomains(),
                             strings(service.value(QStringLiteral("tracking_domains")))));
    drive(settingsStore->set(servers::ServerListKey(), service.value(QStringLiteral("server_list_key")).toString()));

    // The bundle resources folder holds client-app.pfx, root_ca.crt and ca_bundle.crt.
    const QString bundle = QFileInfo(service.value(QStringLiteral("client_identity")).toString()).absolutePath();
    auto native = std::make_shared<network::MtlsChallengeHandler>(
        network::MtlsBundle{bundle, service.value(QStringLiteral("client_identity_passphrase")).toString()},
        [](const QString&) {});
    network::MTLSHttpClientProviderImpl provider(native);
    auto sender = std::make_shared<network::testing::FakeAnalyticsEventSender>();
    // Each call makes a new interceptor, but all of them hand out the one `sender`.
    const Clients clients = makeClients(provider, [&] {
        return std::make_shared<network::MetricInterceptor>([sender] { return sender; }, identity);
    });

    auto configStore =
        std::make_shared<remote_config::ConfigStoreImpl>(settingsStore, remote_config::ConditionParser(), identity);
    // The order here differs from that of the Clients fields: the mutual-TLS pair comes first,
    // each client before its noAnalytics counterpart. The compiler cannot catch a swap, as the
    // four types are equal.
    auto domains = std::make_shared<network::DomainsManagerImpl>(configStore, identity, clients.mtls,
                                                                 clients.noAnalyticsMtlsClient, clients.client,
                                                                 clients.noAnalyticsClient);
    auto appInfo = std::make_shared<FixedAppInfo>();
    auto loader = std::make_shared<remote_config::ConfigLoaderImpl>(
        configStore, settingsStore, std::make_shared<NoIpData>(), appInfo, domains,
        std::make_shared<tracking::UserActionAnalytics>(std::make_shared<tracking::testing::FakeAnalyticsManager>(),
                                                        identity),
        identity);
    auto loaderLazy = std::make_shared<remote_config::ConfigLoader::Lazy>([loader] { return loader; });

    // The repository needs the metric helper and the helper needs the repository. The lambda
    // captures this shared slot, which is filled once the repository exists, so the factory must
    // not run before that assignment. The slot is weak so that the two do not keep each other
    // alive.
    auto weak = std::make_shared<std::weak_ptr<account::AccountRepository>>();
    auto metrics = std::make_shared<account::AccountMetricHelper::Lazy>(
        [weak, appInfo] { return std::make_shared<account::AccountMetricHelper>(nullptr, *weak, appInfo); });
    auto keychain = std::make_shared<platform::InMemoryKeychain>();
    auto accounts = std::make_shared<account::AccountRepositoryImpl>(
        settingsStore, std::make_shared<account::AccountApiHelper>(nullptr, domains), appInfo,
        std::make_shared<account::ConfigStoreAccountConfig>(configStore, loaderLazy), nullptr, metrics, identity,
        keychain);
    *weak = accounts;

    // A real file in the data folder, because a second connection opens it by its path further
    // down. Declared before the DAO, which is built on it, so it also outlives it.
    auto db = database::MainDatabase::create(m_data.filePath(QStringLiteral("main.db")));
    auto dao = std::make_shared<servers::ServersDao_Impl>(*db);
    servers::ServersRepositoryImpl serversRepository(dao, domains, settingsStore,
                                                     std::make_shared<utils::AppUtilsImpl>(nullptr), accounts,
                                                     std::make_shared<servers::OpenSslCryptoProvider>());

    // Start-up order: configuration, account cascade, server list.
    drive(loader->execute());
    // Each step builds on the one before, so a failure stops the test here. The message after <<
    // is evaluated only when the assertion fails, which is why error() may be used there.
    const Result<void> signedIn = drive(accounts->refreshAccount());
    ASSERT_TRUE(signedIn) << signedIn.error().message.toStdString();
    const Result<void> fetched = drive(serversRepository.fetchServers());
    ASSERT_TRUE(fetched) << fetched.error().message.toStdString();

    // The configuration: one GET with its query in order and the authorization key.
    const QJsonArray config = requests(QStringLiteral("/rest/applicationConfigs/config"));
    // Has to be fatal, as the next line takes the first element. A size of one also rules out a
    // repeated request.
    ASSERT_EQ(config.size(), 1);
    const QJsonObject configRequest = config[0].toObject();
    EXPECT_EQ(configRequest.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    EXPECT_EQ(parameterNames(configRequest),
              (QStringList{QStringLiteral("appTitle"), QStringLiteral("appName"), QStringLiteral("appVersion"),
                           QStringLiteral("countryCode"), QStringLiteral("timestamp")}));
    const QJsonObject headers = configRequest.value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(headers.value(QStringLiteral("Authorization")).toString(), kConfigKey);
    EXPECT_EQ(configRequest.value(QStringLiteral("status")).toInt(), 200);
    EXPECT_TRUE(loader->initialSetupDone().value());

    // The account: an unknown device, then one automatic registration carrying the device id.
    const QJsonArray autoreg = requests(QStringLiteral("/rest/auth_v2/autoreg"));
    ASSERT_EQ(autoreg.size(), 1);
    // The closing '&' shows that the id is complete and that another parameter follows: an id with
    // one more character at its end would not match.
    EXPECT_TRUE(decodedData(autoreg[0].toObject()).startsWith(QStringLiteral("deviceId=") + kDeviceId + u'&'))
        << decodedData(autoreg[0].toObject()).toStdString();
    const account::AccountModelPtr account = drive(accounts->account()->get());
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->isSampleMail());
    EXPECT_TRUE(account->email().endsWith(service.value(QStringLiteral("sample_mail_domain")).toString()));

    // The server list: the query in its order, deciphered and stored.
    const QJsonArray list = requests(QStringLiteral("/rest/vpn/serverListZip"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(parameterNames(list[0].toObject()),
              (QStringList{QStringLiteral("appTitle"), QStringLiteral("platform"), QStringLiteral("isTest"),
                           QStringLiteral("version"), QStringLiteral("isVip"), QStringLiteral("personal")}));
    // A separate read-only connection looks at the file itself, so the count covers what was
    // really written and not something the repository holds in memory.
    const auto raw = database::SqliteConnection::open(db->path(), database::SqliteConnection::Mode::ReadOnly);
    EXPECT_EQ(raw->queryLong(u"SELECT COUNT(*) FROM servers"), 500);
    EXPECT_TRUE(drive(serversRepository.openVPNConfig()).startsWith(QStringLiteral("<ca>")));

    // Every API call went to a mutual-TLS domain with the client certificate.
    for (const QJsonValue& r : requests(QStringLiteral("/rest"))) {
        // The service logs which of its domains took the request; on a mismatch the path is
        // printed to show which call went astray.
        EXPECT_TRUE(r.toObject().value(QStringLiteral("domain")).toString().startsWith(QStringLiteral("mtls")))
            << r.toObject().value(QStringLiteral("path")).toString().toStdString();
    }
}

// Uses a bare QSslSocket and not the client's classes, so that no certificate of the client can
// slip in.
TEST_F(FakeServiceClientTest, MtlsPortRefusesAClientWithoutCertificate)
{
    const QUrl url(strings(service.value(QStringLiteral("mtls_domains"))).value(0));
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration(); // trusts the test CA, no identity
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(url.host(), quint16(url.port()));
    // TLS 1.3 finishes the client side before the server has checked; the refusal shows on the
    // first read.
    const bool encrypted = socket.waitForEncrypted(10000);
    // Stays empty when the handshake itself fails. That counts as a refusal too, so the check
    // below covers both ways it can go.
    QByteArray answer;
    if (encrypted) {
        // "Connection: close" makes a server that did answer end the connection, so the loop below
        // would not sit out its time-out.
        socket.write("GET /rest/applicationConfigs/config HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        while (socket.waitForReadyRead(5000)) {
            answer += socket.readAll();
        }
        // Takes whatever arrived after the last successful wait.
        answer += socket.readAll();
    }
    EXPECT_FALSE(answer.startsWith("HTTP/")) << answer.toStdString();

    // The service logs the refused handshake on its own schedule: ask until it is there.
    const auto refusalLogged = [this] {
        for (const QJsonValue& r : requests(QString())) {
            // An answered request has a number as its status, for which toString() gives an empty
            // string, so only entries with this text match.
            if (r.toObject().value(QStringLiteral("status")).toString() == QStringLiteral("tls_handshake_failed")) {
                return true;
            }
        }
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    bool refused = refusalLogged();
    // The log is asked once before the loop, then again after each pause until the entry appears
    // or a minute has passed.
    while (!refused && waited.elapsed() < 60000) {
        // The condition is never true, so this is a pause of 50 ms that keeps events running.
        coroutines::processEventsUntil([] { return false; }, 50);
        refused = refusalLogged();
    }
    EXPECT_TRUE(refused);
}

} // namespace
} // namespace tanvex::common
