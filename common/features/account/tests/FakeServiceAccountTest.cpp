// The account repository against the local fake service: exact queries, the domain loop,
// revocation and device validation, the device limit, the sign-up, and what is stored across a
// new start (the secrets' store included).

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/network/domains/DomainsManagerImpl.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/core/utils/LoggedOutMarker.h"
#include "common/core/utils/files/WholeWrites.h"
#include "common/core/utils/files/tests/WriteFaults.h"
#include "common/features/account/AccountKeys.h"
#include "common/features/account/AccountRepositoryImpl.h"
#include "common/features/account/RestoreFlowManagerImpl.h"
#include "common/features/account/testing/ReplyEdit.h"
#include "platform/keychain/testing/ScriptedKeychain.h"
#include "tests/support/LoggedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace tanvex::common::account {
namespace {

using coroutines::Task;

// Sent as the device's id in the requests and looked for in the replies' device lists. The
// comparison there minds the case: DeviceValidation treats the same id in capitals as another
// device.
const QString kDeviceId = QStringLiteral("device-under-test");

// Fixed values that the tests look for in the recorded requests: the model is expected as
// deviceName and the id as aToken. Changing one of them means changing the expected query too.
class FakeAppInfo final : public utils::AppInfoProvider {
public:
    QString applicationBundleId() const override { return QStringLiteral("test.bundle"); }
    QString countryCode() const override { return QStringLiteral("DE"); }
    QString deviceModel() const override { return QStringLiteral("Mac14,2"); }
    std::optional<QString> idfa() const override { return std::nullopt; }
    QString manufacturer() const override { return QStringLiteral("Apple"); }
    QString systemLocale() const override { return QStringLiteral("en"); }
    QString systemVersion() const override { return QStringLiteral("14.0"); }
    Task<QString> dateOfInstallation() override { co_return QStringLiteral("2024-01-01"); }
    Task<QString> deviceId() override { co_return kDeviceId; }
};

// The flags are looked up at each call, so a test can turn them during its run. `autoRegistration`
// decides whether a fetch that finds no account may register the device; `whiteFlag` changes the
// tier that is reported, not the account.
class FakeConfig final : public AccountRemoteConfig {
public:
    bool autoRegistration = false;
    bool whiteFlag = false;
    Task<bool> isWhite() override { co_return whiteFlag; }
    Task<bool> isAutoRegistrationEnabled() override { co_return autoRegistration; }
    Task<void> awaitInitialSetup() override { co_return; }
};

// The HTTP exchanges need real time: tasks run with the kit's `drive`, which never advances a clock.
using coroutines::drive;

using testing::ReplyEdit;
using testing::signOutEveryDevice;

// The fake service for the whole suite.
class FakeService {
public:
    // Returns only when the service has written service.json and the file has been read, because
    // `info` holds the control address, the domains and the certificate file that everything after
    // it needs. The wait is at most 600 times 50 ms, about 30 seconds, and a service that has not
    // come up by then throws.
    FakeService()
    {
        // The test run has to set this variable: without it the script's path would begin at
        // "/tools".
        const QString source = qEnvironmentVariable("TANVEX_SOURCE_DIR");
        m_process.setProgram(qEnvironmentVariable("TANVEX_PYTHON", QStringLiteral("/usr/bin/python3")));
        m_process.setArguments({source + QStringLiteral("/tools/fake_service/fake_service.py"),
                                QStringLiteral("--profile"), m_profile.path(), QStringLiteral("--device-limit"),
                                QStringLiteral("2")});
        // The service's errors show up among the test's own output, while its ordinary output is
        // dropped and so cannot fill a pipe that nobody reads.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        // The service ends with the test process, also when a test aborts it.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start();
        const QString ready = m_profile.filePath(QStringLiteral("service.json"));
        for (int i = 0; i < 600 && !QFile::exists(ready); ++i) {
            QThread::msleep(50); // start-up of a child process, not a time limit under test
        }
        // The file exists from the moment it is created, which may be before its text is in it.
        // Read too early, it would parse to an empty object and leave the tests without addresses.
        QThread::msleep(50);
        QFile file(ready);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("the fake service did not start");
        }
        info = QJsonDocument::fromJson(file.readAll()).object();
    }
    ~FakeService()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // Sends one request to the service's control side and runs the event loop until the reply is
    // there. An array comes back as an array and anything else as an object. A reply that is not
    // JSON becomes an empty object, so a failure here shows only in what the caller finds missing.
    QJsonValue control(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(info.value(QStringLiteral("control_url")).toString() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
        coroutines::processEventsUntil([reply] { return reply->isFinished(); }, 10000);
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        const QJsonDocument doc = QJsonDocument::fromJson(answer);
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }
    // Tests pass the path of one method to count its calls, or "/rest" to check that nothing was
    // sent at all. Both shapes of answer are taken, a bare array and an object with a "requests"
    // list.
    QJsonArray requests(const QString& path)
    {
        const QJsonValue v = control("GET", QStringLiteral("/requests?path=") + path);
        return v.isArray() ? v.toArray() : v.toObject().value(QStringLiteral("requests")).toArray();
    }

    QJsonObject info;

private:
    // Declared before the process so that it is destroyed after it: the folder is removed only
    // when the service that writes there has gone.
    QTemporaryDir m_profile;
    QProcess m_process;
};

class FakeServiceAccountTest : public ::testing::Test {
protected:
    // The service is started once for all tests, which spares a process start for each; SetUp
    // brings it back to an empty state.
    static void SetUpTestSuite()
    {
        // The logged-out marker lives under the application's data folder: one per process, so
        // test processes running side by side do not see each other's marker.
        QCoreApplication::setApplicationName(
            QStringLiteral("TanvexAccountTests-%1").arg(QCoreApplication::applicationPid()));
        service = new FakeService();
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
        // The folder's name has the process id in it, so without this each run would leave another
        // one behind.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    }

    void SetUp() override
    {
        // With "accounts" true the service forgets its accounts as well as its recorded requests.
        // Tests that want a fresh count but the same accounts send "{}" instead.
        service->control("POST", QStringLiteral("/reset"), R"({"accounts": true})");
        // The marker is a file outside `dir`, so it would carry over from a test that signed out.
        clearMarker();
        QStringList plain;
        for (const QJsonValue& d : service->info.value(QStringLiteral("api_domains")).toArray()) {
            plain.append(d.toString());
        }
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The service's certificates are issued by its own authority. This list replaces the
        // system's, so the client accepts the fake service and no public site.
        tls.setCaCertificates(QSslCertificate::fromPath(service->info.value(QStringLiteral("ca_file")).toString()));
        network::HttpClientConfig config;
        config.timeouts = {7000, 7000, 7000};
        config.jsonContentTypes = {QByteArrayLiteral("application/json")};
        config.tls.configure = [tls](const QUrl&) -> Result<QSslConfiguration> { return tls; };
        auto client = std::make_shared<network::HttpClient>(config);
        // The test keeps a hold of the same object, so it can turn the rewriting on and off long
        // after the client was built.
        client->addSendInterceptor(replies);
        // Made once for each test and not in start(): a new start gets a new repository but goes
        // on with the same client and domains.
        domains = std::make_shared<network::DomainsManagerImpl>(std::make_shared<Source>(plain), identity, client,
                                                                client, client, client);
        start(keychain);
    }

    // A new start over the profile's files: the settings file `settings` of the test's folder and
    // `secrets`, the keychain of this start.
    void start(std::shared_ptr<platform::Keychain> secrets, const QString& settings = QStringLiteral("settings.ini"))
    {
        // Nothing is handed over in memory from the repository before: an account that is still
        // there afterwards came from the settings file and `secrets`. A test passes the same two
        // again to see what lasts, or a new file name and keychain for a clean device.
        auto settingsStore = std::make_shared<settings::SettingsStoreImpl>(
            std::make_shared<settings::ObservableSettings>(dir.filePath(settings)));
        auto api = std::make_shared<AccountApiHelper>(nullptr, domains);
        // The repository takes the metrics and the metrics take the repository. The shared slot
        // breaks the circle: it is filled once the repository exists, and the lambda looks into it
        // only when the helper is first wanted. As the slot holds a weak pointer, the two do not
        // keep each other alive.
        auto weak = std::make_shared<std::weak_ptr<AccountRepository>>();
        auto metrics = std::make_shared<AccountMetricHelper::Lazy>(
            [weak, info = appInfo]() { return std::make_shared<AccountMetricHelper>(nullptr, *weak, info); });
        repository = std::make_shared<AccountRepositoryImpl>(settingsStore, api, appInfo, config_, nullptr, metrics,
                                                             identity, std::move(secrets));
        *weak = repository;
        // Kept for tests that read a setting directly or build a second repository over the same
        // settings.
        store = settingsStore;
    }

    // Offers the service's domains as plain ones and none for mutual TLS, so the requests can go
    // to the plain domains alone.
    struct Source final : network::ApiDomainsSource {
        explicit Source(QStringList p) : plain(std::move(p)) {}
        Task<QStringList> getApiDomains() override { co_return plain; }
        Task<QStringList> getApiDomainsMtls() override { co_return QStringList(); }
        QStringList plain;
    };

    // Makes the account at the service without signing this device in; the reply holds the
    // account's token. The call goes to the control side and not to a path under "/rest", so it
    // does not disturb the counts of recorded requests.
    QJsonObject createAccount(const QString& email, const QString& password)
    {
        return service
            ->control("POST", QStringLiteral("/accounts"),
                      QJsonDocument(
                          QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}})
                          .toJson())
            .toObject();
    }
    AccountModelPtr stored() { return drive(repository->account()->get()); }
    bool marker() { return drive(utils::hasLoggedOutMarker()); }
    // Gives no value for a success and also for an error that has no service error inside, so a
    // test that expects a refusal asserts the failure separately or compares with a definite type.
    static std::optional<ApiErrorType> typeOf(const Result<void>& r)
    {
        const ApiError* api = r ? nullptr : apiErrorOf(r.error());
        return api ? std::optional(api->errorType) : std::nullopt;
    }
    // Undoes the percent-encoding and then the Base64. The full decoding is asked for because the
    // default form may leave a "%2B" as it is, which Base64 would misread.
    static QString decodedData(const QJsonObject& request)
    {
        const QUrlQuery q(request.value(QStringLiteral("query")).toString());
        const QString data = q.queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded);
        return QString::fromUtf8(QByteArray::fromBase64(data.toLatin1()));
    }
    // A query parameter as it travelled, still percent-encoded.
    static QString rawParameter(const QJsonObject& request, const QString& name)
    {
        // Split by hand, since QUrlQuery may change the encoding that the caller wants to look at.
        // The "=" in the comparison keeps a longer name with the same beginning from matching, and
        // a missing parameter gives a null text.
        for (const QString& pair : request.value(QStringLiteral("query")).toString().split(u'&')) {
            if (pair.startsWith(name + u'=')) {
                return pair.mid(name.size() + 1);
            }
        }
        return {};
    }
    // Keeps the order in which the parameters were sent, so a comparison with a full list also
    // catches one too many and a changed order.
    static QStringList parameterNames(const QJsonObject& request)
    {
        QStringList names;
        for (const QString& pair : request.value(QStringLiteral("query")).toString().split(u'&')) {
            names.append(pair.section(u'=', 0, 0));
        }
        return names;
    }
    Result<void> signIn(const QString& login, const QString& password)
    {
        return drive(repository->signIn(login, password, AuthMethod::Email));
    }
    // The last argument skips the check for a stored account, so the sign-up goes on to ask the
    // service even when the device is signed in.
    Result<void> signUp(const QString& login, const QString& password = QStringLiteral("secret12"))
    {
        return drive(repository->signUp(login, password, AuthMethod::Email, false));
    }
    static void clearMarker()
    {
        drive([]() -> Task<bool> {
            co_await utils::clearLoggedOutMarker();
            co_return true;
        }());
    }
    static void writeMarker()
    {
        drive([]() -> Task<bool> {
            co_await utils::writeLoggedOutMarker();
            co_return true;
        }());
    }
    // Reads the keychain past the repository. The read itself has to succeed; no value means that
    // there is no entry.
    static std::optional<QByteArray> secretsIn(platform::Keychain& secrets)
    {
        return drive(secrets.read(StoredAccount::kKeychainService, StoredAccount::kKeychainAccount)).value();
    }

    static inline FakeService* service = nullptr;
    // A new folder for each test, shared by the starts within it: that is how a second start finds
    // the first one's files.
    QTemporaryDir dir;
    std::shared_ptr<const utils::AppIdentity> identity = utils::AppIdentityPreview::instance();
    std::shared_ptr<FakeAppInfo> appInfo = std::make_shared<FakeAppInfo>();
    std::shared_ptr<FakeConfig> config_ = std::make_shared<FakeConfig>();
    // Held here and not by the repository, so its entries outlast a new start that is given the
    // same object.
    std::shared_ptr<platform::InMemoryKeychain> keychain = std::make_shared<platform::InMemoryKeychain>();
    std::shared_ptr<ReplyEdit> replies = std::make_shared<ReplyEdit>();
    std::shared_ptr<network::DomainsManagerImpl> domains;
    std::shared_ptr<settings::SettingsStore> store;
    std::shared_ptr<AccountRepositoryImpl> repository;
};

TEST_F(FakeServiceAccountTest, SignInStoresTheAccountWithItsSecretsInTheKeychain)
{
    // The password is made of characters that Base64 or a query treats specially, so one escaped
    // twice or not at all would show up in the comparison below.
    createAccount(QStringLiteral("user@example.test"), QStringLiteral("pa+ss/=&"));
    ASSERT_TRUE(signIn(QStringLiteral("user@example.test"), QStringLiteral("pa+ss/=&")));
    const AccountModelPtr account = stored();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->email(), QStringLiteral("user@example.test"));
    EXPECT_FALSE(account->token.isEmpty());

    const QJsonArray auth = service->requests(QStringLiteral("/rest/auth_v2/auth"));
    ASSERT_EQ(auth.size(), 1);
    // The service is sent the platform's name with a capital first letter.
    QString deviceType = identity->platformMetricKey();
    deviceType[0] = deviceType[0].toTitleCase();
    // The pairs are joined without escaping, which explains the double "&": the first is the
    // password's last character, the second the separator.
    const QString expected =
        QStringLiteral("email=user@example.test&pwd=pa+ss/=&&aToken=%1&deviceType=%2&deviceName=Mac14,2")
            .arg(kDeviceId, deviceType);
    EXPECT_EQ(decodedData(auth[0].toObject()), expected);
    // Base64's "+", "/" and "=" travel percent-encoded.
    const QByteArray base64 = expected.toUtf8().toBase64();
    const QString rawData = rawParameter(auth[0].toObject(), QStringLiteral("data"));
    EXPECT_EQ(QUrl::fromPercentEncoding(rawData.toLatin1()), QString::fromLatin1(base64));
    EXPECT_FALSE(rawData.contains(u'+') || rawData.contains(u'/') || rawData.contains(u'='));
    // Each special character of the Base64 text has to appear as one percent code. Were it encoded
    // twice, "+" would read "%252B" and the counts would not agree.
    EXPECT_EQ(rawData.count(QStringLiteral("%2B")) + rawData.count(QStringLiteral("%2F")) +
                  rawData.count(QStringLiteral("%3D")),
              base64.count('+') + base64.count('/') + base64.count('='));

    // The stored record keeps its shape but not the token.
    const std::optional<QString> raw = settings::ObservableSettings(dir.filePath(QStringLiteral("settings.ini")))
                                           .getStringOrNull(QStringLiteral("account"));
    // Read with a settings object of its own, so this is what reached the file and not what the
    // repository remembers.
    ASSERT_TRUE(raw);
    EXPECT_FALSE(raw->contains(account->token));
    // The account's secrets share one keychain entry.
    EXPECT_EQ(keychain->size(), 1u);
}

TEST_F(FakeServiceAccountTest, GetUserByTokenSendsTokenAndDeviceId)
{
    const QJsonObject created = createAccount(QStringLiteral("t@example.test"), QStringLiteral("pw"));
    const QString token = created.value(QStringLiteral("token")).toString();
    ASSERT_FALSE(token.isEmpty());
    ASSERT_TRUE(drive(repository->getUserByToken(token, true)));
    const QJsonArray calls = service->requests(QStringLiteral("/rest/auth_v2/getUser"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(decodedData(calls[0].toObject()), QStringLiteral("token=%1&aToken=%2").arg(token, kDeviceId));
    const QUrlQuery q(calls[0].toObject().value(QStringLiteral("query")).toString());
    // The `true` passed above travels as "false" here; the background confirmation in the cascade
    // test below sends "true".
    EXPECT_EQ(q.queryItemValue(QStringLiteral("sync")), QStringLiteral("false"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("api_v")), QStringLiteral("2.2"));
    EXPECT_TRUE(stored());
}

TEST_F(FakeServiceAccountTest, RefusalStopsTheDomainLoopWhileA500MovesOn)
{
    // A refusal (unknown user) on the first domain: the second is not asked.
    const Result<void> refused = signIn(QStringLiteral("nobody@example.test"), QStringLiteral("pw"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(typeOf(refused), ApiErrorType::UserNotFound) << refused.error().message.toStdString();
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/auth")).size(), 1);

    service->control("POST", QStringLiteral("/domain/api1/mode"), "500");
    createAccount(QStringLiteral("u5@example.test"), QStringLiteral("pw"));
    service->control("POST", QStringLiteral("/reset"), "{}"); // records only
    service->control("POST", QStringLiteral("/domain/api1/mode"), "500");
    EXPECT_TRUE(signIn(QStringLiteral("u5@example.test"), QStringLiteral("pw")));
    // Two records for one sign-in: the first domain's, which answered with a 500, and the next
    // one's, which accepted it.
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/auth")).size(), 2);
    // The service outlives this test, so the domain has to be put back for the tests that follow.
    service->control("POST", QStringLiteral("/domain/api1/mode"), "normal");
}

TEST_F(FakeServiceAccountTest, RevokedTokenRemovesTheAccountWritesTheMarkerAndStopsLaterCascades)
{
    createAccount(QStringLiteral("r@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn(QStringLiteral("r@example.test"), QStringLiteral("pw")));
    ASSERT_TRUE(stored());
    service->control("POST", QStringLiteral("/reset"), R"({"accounts": true})"); // the token is now unknown

    const Result<void> first = drive(repository->refreshAccount());
    ASSERT_FALSE(first);
    EXPECT_EQ(typeOf(first), ApiErrorType::TokenNotFound) << first.error().message.toStdString();
    EXPECT_FALSE(stored());
    // A token that the service no longer knows counts as a sign-out, so it leaves the same marker
    // as the user's own.
    EXPECT_TRUE(marker());

    // Clears the records so that the count at the end covers the second refresh alone.
    service->control("POST", QStringLiteral("/reset"), "{}");
    const Result<void> second = drive(repository->refreshAccount());
    ASSERT_FALSE(second);
    // The marker stops the cascade before its first request. Without it, the refresh would go on
    // to the device id and could sign the device in again.
    EXPECT_EQ(second.error().message, QStringLiteral("user explicitly logged out"));
    EXPECT_EQ(service->requests(QStringLiteral("/rest")).size(), 0);
}

TEST_F(FakeServiceAccountTest, UserNotFoundInValidationRemovesTheStoredAccount)
{
    createAccount(QStringLiteral("v@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn(QStringLiteral("v@example.test"), QStringLiteral("pw")));
    // The failed sign-in is for another login, yet its "user not found" removes the account that
    // was stored. A caller cannot count on a refused sign-in leaving the old account in place.
    EXPECT_FALSE(signIn(QStringLiteral("unknown@example.test"), QStringLiteral("pw"))); // error 13
    EXPECT_FALSE(stored());
}

TEST_F(FakeServiceAccountTest, DeviceValidation)
{
    // The token and the user are filled in because the list of devices is the only thing meant to
    // decide here.
    auto withDevices = [](QList<DeviceResponse> devices) {
        AccountResponse r;
        r.token = QStringLiteral("t");
        r.user = UserResponse{};
        r.devices = std::move(devices);
        return r;
    };
    // Tells whether an account is stored after the reply was taken in. The repository and the
    // reply are passed to the inner coroutine as parameters, which it keeps for itself, and not as
    // captures, which would belong to the lambda.
    auto validate = [this](AccountResponse r) {
        return drive([](std::shared_ptr<AccountRepositoryImpl> repo, AccountResponse response) -> Task<bool> {
            co_await repo->setAccountWithValidation(std::move(response));
            co_return bool(co_await repo->account()->get());
        }(repository, std::move(r)));
    };
    const DeviceResponse active{kDeviceId, {}, {}, false, 0};
    const DeviceResponse signedOut{kDeviceId, {}, {}, true, 0};
    const DeviceResponse other{QStringLiteral("other"), {}, {}, false, 0};
    const DeviceResponse otherCase{kDeviceId.toUpper(), {}, {}, false, 0};
    // One active entry for this device is enough, even behind a signed-out entry with the same id.
    EXPECT_TRUE(validate(withDevices({signedOut, active})));
    EXPECT_FALSE(validate(withDevices({signedOut})));
    // Stores an account again, so that the next line sees one removed and does not merely find
    // none. The last pair below works the same way.
    EXPECT_TRUE(validate(withDevices({active})));
    // An entry with this device's id in capitals does not count as this device.
    EXPECT_FALSE(validate(withDevices({other, otherCase})));
    EXPECT_TRUE(validate(withDevices({active})));
    EXPECT_FALSE(validate(withDevices({})));
}

TEST_F(FakeServiceAccountTest, DeviceLimitSurfacesTheDevicesAndToken)
{
    createAccount(QStringLiteral("limit@example.test"), QStringLiteral("pw"));
    // Two other devices fill the limit of two.
    for (const QString& other : {QStringLiteral("d1"), QStringLiteral("d2")}) {
        auto info = std::make_shared<FakeAppInfo>();
        // A device that differs from the others by its id, which is what the service counts
        // against the limit.
        struct Other final : utils::AppInfoProvider {
            QString id;
            QString applicationBundleId() const override { return {}; }
            QString countryCode() const override { return {}; }
            QString deviceModel() const override { return QStringLiteral("m"); }
            std::optional<QString> idfa() const override { return std::nullopt; }
            QString manufacturer() const override { return {}; }
            QString systemLocale() const override { return {}; }
            QString systemVersion() const override { return {}; }
            Task<QString> dateOfInstallation() override { co_return QString(); }
            Task<QString> deviceId() override { co_return id; }
        };
        auto o = std::make_shared<Other>();
        o->id = other;
        // Has a keychain of its own but the fixture's settings store and domains, so it talks to
        // the same service as another device would.
        auto otherRepo = std::make_shared<AccountRepositoryImpl>(
            store, std::make_shared<AccountApiHelper>(nullptr, domains), o, config_, nullptr,
            std::make_shared<AccountMetricHelper::Lazy>([o]() {
                return std::make_shared<AccountMetricHelper>(nullptr, std::weak_ptr<AccountRepository>(), o);
            }),
            identity, std::make_shared<platform::InMemoryKeychain>());
        ASSERT_TRUE(
            drive(otherRepo->signIn(QStringLiteral("limit@example.test"), QStringLiteral("pw"), AuthMethod::Email)));
    }
    const Result<void> r = signIn(QStringLiteral("limit@example.test"), QStringLiteral("pw"));
    ASSERT_FALSE(r);
    const ApiError* api = apiErrorOf(r.error());
    ASSERT_TRUE(api);
    EXPECT_EQ(api->errorType, ApiErrorType::DeviceLimitReached);
    // The refusal brings the service's reply with it. Its token is what allows a device to be
    // signed out below, before this device has an account of its own.
    ASSERT_TRUE(api->response);
    EXPECT_TRUE(api->response->token.has_value());
    ASSERT_TRUE(api->response->devices.has_value());
    EXPECT_EQ(api->response->devices->size(), 2);
    EXPECT_EQ(utils::errorMessage<ApiErrorType>(r.error()),
              text::textResource(QStringLiteral("error_device_limit_reached")));

    // Signing one device out with the refusal's token frees a place.
    ASSERT_TRUE(drive(repository->logoutDeviceWithToken(QStringLiteral("d1"), *api->response->token)));
    EXPECT_TRUE(signIn(QStringLiteral("limit@example.test"), QStringLiteral("pw")));
}

TEST_F(FakeServiceAccountTest, LogoutRemovesTheAccountAndWritesTheMarker)
{
    // Without an account there is no token to end a session with. The call fails and leaves no
    // marker, since nobody was signed out.
    EXPECT_EQ(drive(repository->logout()).error().message, QStringLiteral("No token present"));
    EXPECT_FALSE(marker());
    createAccount(QStringLiteral("out@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn(QStringLiteral("out@example.test"), QStringLiteral("pw")));
    ASSERT_TRUE(drive(repository->logout()));
    EXPECT_FALSE(stored());
    EXPECT_TRUE(marker());
    // The secrets go together with the account, so nothing of it stays behind in the keychain.
    EXPECT_EQ(keychain->size(), 0u);
    // A new sign-in clears the marker.
    ASSERT_TRUE(signIn(QStringLiteral("out@example.test"), QStringLiteral("pw")));
    EXPECT_FALSE(marker());
}

TEST_F(FakeServiceAccountTest, CascadeFallsBackToTheDeviceIdThenRegistersOnce)
{
    // Unknown device, automatic registration off: the device-id refusal is the result.
    const Result<void> off = drive(repository->refreshAccount());
    ASSERT_FALSE(off);
    EXPECT_EQ(typeOf(off), ApiErrorType::UserNotFound) << off.error().message.toStdString();
    // Finding no account is not enough to register the device: the remote setting has to allow it.
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/autoreg")).size(), 0);
    // Makes sure that the refresh below starts a cascade of its own, which reads the flag as
    // changed next, and does not fall in with the one that is ending.
    drive([](std::shared_ptr<AccountRepositoryImpl> repo) -> Task<bool> {
        co_await repo->awaitUserFetching(); // the first cascade has finished
        co_return true;
    }(repository));

    config_->autoRegistration = true;
    ASSERT_TRUE(drive(repository->refreshAccount()));
    const AccountModelPtr account = stored();
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->isSampleMail());
    EXPECT_EQ(drive(repository->accessTier()->get()), AccessTier::Vip);
    // The flag is applied when the tier is read: the same stored account gives Vip, then General,
    // then Vip again with no request in between.
    config_->whiteFlag = true;
    EXPECT_EQ(drive(repository->accessTier()->get()), AccessTier::General);
    config_->whiteFlag = false;
    // The registration also leaves a lasting note in the settings that a sample-mail account was
    // made.
    EXPECT_TRUE(drive(store->get(AccountKeys::WasSampleMailSuccessfullyCreated())));
    const QJsonArray autoreg = service->requests(QStringLiteral("/rest/auth_v2/autoreg"));
    ASSERT_EQ(autoreg.size(), 1);
    EXPECT_TRUE(decodedData(autoreg[0].toObject()).startsWith(QStringLiteral("deviceId=") + kDeviceId + u'&'));

    // The next cascade confirms the token in the background ("sync" true).
    service->control("POST", QStringLiteral("/reset"), "{}");
    ASSERT_TRUE(drive(repository->refreshAccount()));
    const QJsonArray byToken = service->requests(QStringLiteral("/rest/auth_v2/getUser"));
    ASSERT_EQ(byToken.size(), 1);
    EXPECT_EQ(QUrlQuery(byToken[0].toObject().value(QStringLiteral("query")).toString())
                  .queryItemValue(QStringLiteral("sync")),
              QStringLiteral("true"));
    // With a token stored the cascade is settled by the token and does not get as far as the
    // device id.
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/idfa")).size(), 0);
}

TEST_F(FakeServiceAccountTest, ChangesNeedAStoredAccount)
{
    // Nothing took the user's login: a sign-up through it must not say it did.
    EXPECT_EQ(drive(repository->changeAccountData(QStringLiteral("1234"), QStringLiteral("pw"))).error().message,
              QStringLiteral("No token present"));
    // The exception among these calls: a promo code is accepted without an account. Like the
    // others it sends nothing, as the count at the end shows.
    EXPECT_TRUE(drive(repository->registerPromoCode(QStringLiteral("PROMO"))));
    EXPECT_EQ(drive(repository->changePhone(QStringLiteral("1234"))).error().message,
              QStringLiteral("No token present"));
    EXPECT_EQ(drive(repository->changePassword(QStringLiteral("a"), QStringLiteral("b"))).error().message,
              QStringLiteral("No token present"));
    EXPECT_EQ(drive(repository->regenerateInviteCode()).error().message, QStringLiteral("No token"));
    EXPECT_EQ(service->requests(QStringLiteral("/rest")).size(), 0);
}

TEST_F(FakeServiceAccountTest, InviteCodeRenewalSendsOnlyDataAndTimeThenRefreshes)
{
    createAccount(QStringLiteral("inv@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn(QStringLiteral("inv@example.test"), QStringLiteral("pw")));
    // Taken before the renewal, because the refresh that follows it stores the account anew.
    const QString token = stored()->token;
    service->control("POST", QStringLiteral("/reset"), "{}");
    ASSERT_TRUE(drive(repository->regenerateInviteCode()));
    const QJsonArray calls = service->requests(QStringLiteral("/rest/auth_v2/generateInviteCode"));
    ASSERT_EQ(calls.size(), 1);
    // The whole list is compared, so this also says that the call goes without the "api_v" that
    // changeEmail sends.
    EXPECT_EQ(parameterNames(calls[0].toObject()),
              (QStringList{QStringLiteral("appTitle"), QStringLiteral("data"), QStringLiteral("ts")}));
    EXPECT_EQ(decodedData(calls[0].toObject()), QStringLiteral("token=") + token);
    // The renewal is followed by exactly one fetch of the account by its token.
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/getUser")).size(), 1);
}

TEST_F(FakeServiceAccountTest, ChangingTheEmailStoresTheRenamedAccount)
{
    createAccount(QStringLiteral("old@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn(QStringLiteral("old@example.test"), QStringLiteral("pw")));
    ASSERT_TRUE(drive(repository->changeEmail(QStringLiteral("new@example.test"))));
    // The new address is in the stored account as soon as the change returns, with no refresh by
    // the test.
    EXPECT_EQ(stored()->email(), QStringLiteral("new@example.test"));
    const QJsonArray calls = service->requests(QStringLiteral("/rest/auth_v2/changeEmail"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(parameterNames(calls[0].toObject()), (QStringList{QStringLiteral("appTitle"), QStringLiteral("data"),
                                                                QStringLiteral("api_v"), QStringLiteral("ts")}));
}

TEST_F(FakeServiceAccountTest, EmailRestoreSignsInAndClearsTheMarker)
{
    createAccount(QStringLiteral("mail@example.test"), QStringLiteral("old-pass"));
    // Puts the device into the state after a sign-out, so that the end of the test can show the
    // restore lifting it.
    drive([]() -> Task<bool> {
        co_await utils::writeLoggedOutMarker();
        co_return true;
    }());
    RestoreFlowManagerImpl flow(repository);
    // The flow has to know the login and its kind before it starts: they decide between the mail
    // and the phone requests.
    flow.init(QStringLiteral("mail@example.test"), AuthMethod::Email);
    ASSERT_TRUE(drive(flow.startFlow()));
    // The service sends no real mail; the code it would have sent is read from its state.
    const QJsonObject state = service->control("GET", QStringLiteral("/state")).toObject();
    const QString code = state.value(QStringLiteral("email_codes"))
                             .toObject()
                             .value(QStringLiteral("mail@example.test"))
                             .toObject()
                             .value(QStringLiteral("code"))
                             .toString();
    ASSERT_FALSE(code.isEmpty());

    // One more digit makes the code wrong whatever it is, and the service's count of attempts left
    // has to reach the caller.
    const Result<void> wrong = drive(flow.validateCode(code + QStringLiteral("9")));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(typeOf(wrong), ApiErrorType::CodeIsWrong);
    ASSERT_TRUE(apiErrorOf(wrong.error()));
    EXPECT_TRUE(apiErrorOf(wrong.error())->attemptsLeft.has_value());

    ASSERT_TRUE(drive(flow.validateCode(code)));
    ASSERT_TRUE(drive(flow.setNewPassword(QStringLiteral("new-pass-1"))));
    EXPECT_TRUE(stored());
    EXPECT_FALSE(marker());

    // Two records, the wrong code and the right one: a mailed code is checked by the service each
    // time, unlike a phone's.
    const QJsonArray verify = service->requests(QStringLiteral("/rest/auth_v2/verifyResetCode"));
    ASSERT_EQ(verify.size(), 2);
    EXPECT_EQ(decodedData(verify[1].toObject()), QStringLiteral("email=mail@example.test&code=") + code);
    const QJsonArray reset = service->requests(QStringLiteral("/rest/auth_v2/resetPwdByCode"));
    ASSERT_EQ(reset.size(), 1);
    // The reset names this device along with the new password, and it leaves the device signed in.
    EXPECT_TRUE(decodedData(reset[0].toObject()).endsWith(QStringLiteral("&newPwd=new-pass-1&aToken=") + kDeviceId));
}

TEST_F(FakeServiceAccountTest, PhoneRestoreSendsThePhoneInTheQueryAndChecksTheCodeLocally)
{
    // Made directly, because createAccount() knows only email accounts.
    service->control("POST", QStringLiteral("/accounts"), R"({"phone": "4915112345678", "password": "old-pass"})");
    RestoreFlowManagerImpl flow(repository);
    flow.init(QStringLiteral("4915112345678"), AuthMethod::Phone);
    ASSERT_TRUE(drive(flow.startFlow()));
    const QJsonArray sms = service->requests(QStringLiteral("/rest/Sms/sendVerificationYunpianMessage"));
    ASSERT_EQ(sms.size(), 1);
    // The phone is a parameter of its own here, and there is no "data" at all.
    EXPECT_EQ(parameterNames(sms[0].toObject()),
              (QStringList{QStringLiteral("appTitle"), QStringLiteral("phone"), QStringLiteral("api_v"),
                           QStringLiteral("platformOriginal"), QStringLiteral("ts")}));
    const QString code = service->control("GET", QStringLiteral("/state"))
                             .toObject()
                             .value(QStringLiteral("sms_codes"))
                             .toObject()
                             .value(QStringLiteral("4915112345678"))
                             .toString();
    // The code came back with the first request, so the flow compares the input itself and sends
    // nothing to check it.
    ASSERT_TRUE(drive(flow.validateCode(code)));
    ASSERT_TRUE(drive(flow.setNewPassword(QStringLiteral("new-pass-1"))));
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/changePwdWithoutToken")).size(), 1);
    EXPECT_FALSE(stored()); // the device is not signed in by a phone restore
}

TEST_F(FakeServiceAccountTest, SignUpTurnsTheDevicesSampleAccountIntoTheUsersAndRefusesAnOrdinaryOne)
{
    ASSERT_TRUE(drive(
        repository->signUp(QStringLiteral("new@example.test"), QStringLiteral("secret12"), AuthMethod::Email, false)));
    const AccountModelPtr account = stored();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->email(), QStringLiteral("new@example.test"));
    EXPECT_FALSE(account->isSampleMail());
    // A sign-up is two requests: the registration gives the device a sample-mail account, and the
    // change puts the user's login in its place.
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/autoreg")).size(), 1);
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/changeAccount")).size(), 1);

    // The device's account is an ordinary one now: the back end gives it again, and it stays.
    const Result<void> again = drive(
        repository->signUp(QStringLiteral("other@example.test"), QStringLiteral("secret12"), AuthMethod::Email, false));
    EXPECT_EQ(typeOf(again), ApiErrorType::IdfaExists);
    // The second sign-up asked for the device's account once more, saw an ordinary one and stopped
    // before the change: the registrations rise to 2 and the changes stay at 1.
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/autoreg")).size(), 2);
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/changeAccount")).size(), 1);
    EXPECT_EQ(stored()->email(), QStringLiteral("new@example.test"));

    // Asked to check first, it refuses without a request.
    const Result<void> checked = drive(
        repository->signUp(QStringLiteral("other@example.test"), QStringLiteral("secret12"), AuthMethod::Email, true));
    EXPECT_EQ(typeOf(checked), ApiErrorType::IdfaExists);
    // Still 2: the stored account alone was enough to refuse.
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/autoreg")).size(), 2);
}

TEST_F(FakeServiceAccountTest, APhoneSignUpTakesThePhoneLogin)
{
    ASSERT_TRUE(drive(
        repository->signUp(QStringLiteral("8613812345678"), QStringLiteral("secret12"), AuthMethod::Phone, false)));
    EXPECT_EQ(stored()->phone(), QStringLiteral("8613812345678"));
    // The sample address does not linger beside the new login.
    EXPECT_TRUE(stored()->email().isEmpty());
}

// A sign-up after a sign-out left the marker, and the next start removed the new account.
TEST_F(FakeServiceAccountTest, ASignUpAfterASignOutIsStillSignedInAtTheNextStart)
{
    // A keychain in a file, opened anew at each start, so the second start can know the secrets
    // only from the disk.
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    start(std::make_shared<platform::FileKeychain>(path));
    createAccount(QStringLiteral("first@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn(QStringLiteral("first@example.test"), QStringLiteral("pw")));
    ASSERT_TRUE(drive(repository->logout()));
    ASSERT_TRUE(marker());
    ASSERT_TRUE(signUp(QStringLiteral("second@example.test")));
    EXPECT_FALSE(marker());

    start(std::make_shared<platform::FileKeychain>(path));
    // Had the marker stayed, this would fail as an explicit sign-out and the new account would be
    // gone.
    EXPECT_TRUE(drive(repository->refreshAccount()));
    const AccountModelPtr account = stored();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->email(), QStringLiteral("second@example.test"));
    EXPECT_FALSE(account->token.isEmpty());
    EXPECT_FALSE(marker());
}

// The automatic registration's account was stored before the sign-up decided: a device with an
// ordinary account was signed in to it behind the account-exists pop-up, and a failing change
// left the sample account in place of the user's.
TEST_F(FakeServiceAccountTest, SignUpChangesTheStoredAccountOnlyWhenItSucceeds)
{
    // What the sign-up meets at the service. The first two are the kind of account the
    // registration gives. InactiveDevice and ChangeSignsTheDeviceOut have the reply to the first
    // or the second request rewritten so that the devices are signed out. LoginTaken gives the
    // wanted login to somebody else beforehand.
    enum class Registration { SampleMail, Ordinary, InactiveDevice, LoginTaken, ChangeSignsTheDeviceOut };
    struct Case {
        const char* name;
        Registration registration;
        bool signedIn; // an ordinary account is stored; else the device was signed out (marker)
        std::optional<ApiErrorType> refusal; // none: the sign-up succeeds
    };
    const Case cases[] = {
        {"sample mail, signed out", Registration::SampleMail, false, std::nullopt},
        {"sample mail, signed in", Registration::SampleMail, true, std::nullopt},
        {"ordinary, signed out", Registration::Ordinary, false, ApiErrorType::IdfaExists},
        {"ordinary, signed in", Registration::Ordinary, true, ApiErrorType::IdfaExists},
        {"inactive device, signed out", Registration::InactiveDevice, false, ApiErrorType::DeviceLogout},
        {"inactive device, signed in", Registration::InactiveDevice, true, ApiErrorType::DeviceLogout},
        {"login taken, signed out", Registration::LoginTaken, false, ApiErrorType::SignInWasUsed},
        {"login taken, signed in", Registration::LoginTaken, true, ApiErrorType::SignInWasUsed},
        {"change signs the device out, signed out", Registration::ChangeSignsTheDeviceOut, false,
         ApiErrorType::DeviceLogout},
        {"change signs the device out, signed in", Registration::ChangeSignsTheDeviceOut, true,
         ApiErrorType::DeviceLogout},
    };
    const QString kNew = QStringLiteral("new@example.test");
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->control("POST", QStringLiteral("/reset"), R"({"accounts": true})");
        replies->method.clear();
        auto secrets = std::make_shared<platform::InMemoryKeychain>();
        // Each case has its own settings file and keychain, so an account left by the case before
        // cannot pass for this one's.
        start(secrets, QStringLiteral("settings-%1.ini").arg(++run));
        clearMarker();
        // Needed twice: to sign the device out at the service below, and to check at the end that
        // a refused sign-up left the very same session stored.
        const QString token = createAccount(QStringLiteral("a@example.test"), QStringLiteral("pw"))
                                  .value(QStringLiteral("token"))
                                  .toString();
        if (c.signedIn) {
            ASSERT_TRUE(signIn(QStringLiteral("a@example.test"), QStringLiteral("pw")));
        } else {
            writeMarker();
        }
        // When the device is signed in nothing has to be added: that sign-in already put it into
        // an ordinary account at the service.
        if (c.registration == Registration::Ordinary && !c.signedIn) {
            // The service still has this device in an ordinary account.
            service->control("POST", QStringLiteral("/accounts"),
                             QJsonDocument(
                                 QJsonObject{{QStringLiteral("email"), QStringLiteral("b@example.test")},
                                             {QStringLiteral("password"), QStringLiteral("pw")},
                                             {QStringLiteral("devices"),
                                              QJsonArray{QJsonObject{{QStringLiteral("aToken"), kDeviceId}}}}})
                                 .toJson());
        }
        // Only the service's side changes: the account stays stored on this device, which is what
        // the refused cases look for at the end.
        if (c.registration != Registration::Ordinary && c.signedIn) {
            // Signed out elsewhere: the registration makes a new sample-mail account.
            ASSERT_TRUE(drive(repository->logoutDeviceWithToken(kDeviceId, token)));
        }
        if (c.registration == Registration::LoginTaken) {
            createAccount(kNew, QStringLiteral("pw"));
        }
        if (c.registration == Registration::InactiveDevice || c.registration == Registration::ChangeSignsTheDeviceOut) {
            replies->method = c.registration == Registration::InactiveDevice ? QStringLiteral("autoreg")
                                                                             : QStringLiteral("changeAccount");
            replies->edit = signOutEveryDevice;
        }
        // The state to compare with is taken after the whole set-up, so any difference later is
        // the sign-up's doing.
        const std::optional<QByteArray> secretsBefore = secretsIn(*secrets);
        const bool markerBefore = marker();

        const Result<void> r = signUp(kNew);
        replies->method.clear();

        const AccountModelPtr account = stored();
        if (!c.refusal) {
            ASSERT_TRUE(r) << r.error().message.toStdString();
            ASSERT_TRUE(account);
            EXPECT_EQ(account->email(), kNew);
            EXPECT_FALSE(account->isSampleMail());
            // The secrets have to be those of the new account, not the ones from before.
            EXPECT_NE(secretsIn(*secrets), secretsBefore);
            EXPECT_FALSE(marker());
            continue;
        }
        ASSERT_FALSE(r);
        EXPECT_EQ(typeOf(r), c.refusal) << r.error().message.toStdString();
        if (c.signedIn) {
            ASSERT_TRUE(account);
            EXPECT_EQ(account->email(), QStringLiteral("a@example.test"));
            EXPECT_EQ(account->token, token);
        } else {
            EXPECT_FALSE(account);
        }
        // A refused sign-up leaves the keychain entry byte for byte as it was, and a device that
        // was signed out keeps its marker.
        EXPECT_EQ(secretsIn(*secrets), secretsBefore);
        EXPECT_EQ(marker(), markerBefore);
    }
}

// A change whose reply does not list this device removed the account and said it succeeded.
TEST_F(FakeServiceAccountTest, AChangeThatLeavesNoAccountStoredFails)
{
    // The text is the last part of the request's path, by which the reply to rewrite is picked
    // out; the function makes the call that sends it.
    const std::pair<const char*, std::function<Task<Result<void>>()>> changes[] = {
        {"changeAccount",
         [this] {
             return repository->changeAccountData(QStringLiteral("c2@example.test"), QStringLiteral("secret12"));
         }},
        {"changeEmail", [this] { return repository->changeEmail(QStringLiteral("c3@example.test")); }},
        {"changePhone", [this] { return repository->changePhone(QStringLiteral("4915112345678")); }},
        {"changePwd", [this] { return repository->changePassword(QStringLiteral("pw"), QStringLiteral("secret12")); }},
    };
    for (const auto& [method, change] : changes) {
        SCOPED_TRACE(method);
        service->control("POST", QStringLiteral("/reset"), R"({"accounts": true})");
        createAccount(QStringLiteral("c@example.test"), QStringLiteral("pw"));
        ASSERT_TRUE(signIn(QStringLiteral("c@example.test"), QStringLiteral("pw")));
        replies->method = QString::fromLatin1(method);
        replies->edit = signOutEveryDevice;
        const Result<void> r = drive(change());
        replies->method.clear();
        // The service did carry out the change, but its reply has this device signed out. The
        // account is dropped for that, and the call has to say so and not report a success.
        ASSERT_FALSE(r);
        EXPECT_EQ(typeOf(r), ApiErrorType::DeviceLogout) << r.error().message.toStdString();
        EXPECT_FALSE(stored());
    }
}

// The store was chosen again at every start: secrets written to the file in a run without a
// Secret Service were not found in a later run that had one, and the account came without its
// token and VPN password.
TEST_F(FakeServiceAccountTest, SecretsWrittenWithoutASecretServiceAreFoundInARunWithOne)
{
    const QString path = dir.filePath(QStringLiteral("keychain.json"));
    auto secretService = std::make_shared<platform::testing::ScriptedKeychain>();
    // The first run cannot reach the Secret Service, so its secrets go into the file.
    secretService->unavailable = true;
    start(std::make_shared<platform::SystemKeychain>(secretService, std::make_shared<platform::FileKeychain>(path)));
    createAccount(QStringLiteral("s@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn(QStringLiteral("s@example.test"), QStringLiteral("pw")));
    const AccountModelPtr before = stored();

    secretService->unavailable = false;
    // New objects over the same file, with the Secret Service now answering: the token has to be
    // found although the preferred store starts out empty.
    start(std::make_shared<platform::SystemKeychain>(secretService, std::make_shared<platform::FileKeychain>(path)));
    service->control("POST", QStringLiteral("/reset"), "{}");
    const AccountModelPtr after = stored();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->token, before->token);
    EXPECT_EQ(after->radiusPassword, before->radiusPassword);
    EXPECT_TRUE(drive(repository->refreshAccount()));
    EXPECT_EQ(stored()->email(), QStringLiteral("s@example.test"));
    // Neither the device id nor a registration was needed: the token from the file was enough for
    // the refresh.
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/idfa")).size(), 0);
    EXPECT_EQ(service->requests(QStringLiteral("/rest/auth_v2/autoreg")).size(), 0);
    EXPECT_TRUE(secretsIn(secretService->store)) << "moved into the Secret Service";
}

// Secrets that are not there or do not parse loaded the account without its token, and the
// start's cascade put an automatically registered account in its place.
TEST_F(FakeServiceAccountTest, AnAccountWhoseSecretsCannotBeReadIsLoggedAndNeverReplaced)
{
    const std::pair<const char*, std::optional<QByteArray>> damages[] = {{"missing", std::nullopt},
                                                                         {"unparseable", QByteArray("{not json")}};
    // With registration allowed, a cascade that got that far would put a new account in place of
    // the stored one, so the test would notice.
    config_->autoRegistration = true;
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        service->control("POST", QStringLiteral("/reset"), R"({"accounts": true})");
        auto secrets = std::make_shared<platform::InMemoryKeychain>();
        start(secrets, QStringLiteral("settings-%1.ini").arg(QLatin1String(name)));
        const QString token = createAccount(QStringLiteral("d@example.test"), QStringLiteral("pw"))
                                  .value(QStringLiteral("token"))
                                  .toString();
        ASSERT_TRUE(signIn(QStringLiteral("d@example.test"), QStringLiteral("pw")));
        // Signed out elsewhere meanwhile: the device id finds no account, and the automatic
        // registration would make one.
        ASSERT_TRUE(drive(repository->logoutDeviceWithToken(kDeviceId, token)));
        // Changed behind the repository's back. It may still hold the account in memory, so the
        // damage counts from the next start on.
        if (damage) {
            ASSERT_TRUE(
                drive(secrets->write(StoredAccount::kKeychainService, StoredAccount::kKeychainAccount, *damage)));
        } else {
            ASSERT_TRUE(drive(secrets->remove(StoredAccount::kKeychainService, StoredAccount::kKeychainAccount)));
        }

        // Set up before the new start, so a message written while the account is loaded is caught
        // as well.
        const tanvex::tests::LoggedMessages logged;
        start(secrets, QStringLiteral("settings-%1.ini").arg(QLatin1String(name)));
        service->control("POST", QStringLiteral("/reset"), "{}");
        EXPECT_FALSE(drive(repository->refreshAccount()));
        const AccountModelPtr account = stored();
        ASSERT_TRUE(account);
        EXPECT_EQ(account->email(), QStringLiteral("d@example.test"));
        // No request at all: the cascade stops at the account it cannot use and does not try the
        // device id.
        EXPECT_EQ(service->requests(QStringLiteral("/rest")).size(), 0);
        // Once and not at each read, although both the refresh and stored() ask for the account.
        EXPECT_EQ(logged.containing(QStringLiteral("The account's secrets")).size(), 1)
            << logged.all().join(u'\n').toStdString();

        // Nor is the user held in it: a sign-out, with no token to end a session at the service,
        // signs the device out here.
        EXPECT_TRUE(drive(repository->logout()));
        EXPECT_FALSE(stored());
        EXPECT_TRUE(marker());
        EXPECT_EQ(service->requests(QStringLiteral("/rest")).size(), 0);
        // The marker is shared by the passes of this loop, and left in place it would stop the
        // next one.
        clearMarker();
    }
}

// A secrets removal that failed threw before the account left memory: after the service's
// sign-out the window showed the account, no marker was written, and the next start treated the
// device as never signed out.
TEST_F(FakeServiceAccountTest, ASignOutWhoseSecretsCannotBeRemovedStillSignsOutOnDiskAndOnScreen)
{
    using utils::testing::FaultyFolder;
    using utils::testing::WriteFault;
    const QString folder = dir.filePath(QStringLiteral("secrets"));
    FaultyFolder full(WriteFault::FullDisk, folder); // a small disk of its own, when root
    auto refusing = std::make_shared<platform::testing::ScriptedKeychain>();
    auto file = std::make_shared<platform::FileKeychain>(folder + QStringLiteral("/keychain.json"));
    // `fault` and `mend` are called right around the logout, so the sign-in before it and the
    // start after it meet a keychain that works.
    struct Case {
        const char* name;
        std::shared_ptr<platform::Keychain> secrets;
        std::function<void()> fault;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"the keychain refuses", refusing, [&] { refusing->refusesRemoval = true; },
         [&] { refusing->refusesRemoval = false; }},
        {"its file cannot be written", file, [&] { full.begin(0); }, [&] { full.end(); }},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.secrets == file && !full.usable()) {
            continue; // a full disk of its own needs root
        }
        const QString settings = QStringLiteral("settings-%1.ini").arg(++run);
        service->control("POST", QStringLiteral("/reset"), R"({"accounts": true})");
        clearMarker();
        start(c.secrets, settings);
        createAccount(QStringLiteral("o@example.test"), QStringLiteral("pw"));
        ASSERT_TRUE(signIn(QStringLiteral("o@example.test"), QStringLiteral("pw")));
        const tanvex::tests::LoggedMessages logged;
        c.fault();
        const Result<void> r = drive(repository->logout());
        c.mend();
        // The sign-out counts as done even though the secrets could not be removed, since the
        // account itself is gone and the marker is written.
        EXPECT_TRUE(r) << r.error().message.toStdString();
        EXPECT_FALSE(stored());
        EXPECT_TRUE(marker());
        if (c.secrets == file) {
            EXPECT_EQ(logged.containing(QStringLiteral("Cannot write the keychain file")).size(), 1)
                << logged.all().join(u'\n').toStdString();
        }

        // The same settings and the same secrets as before, which may still hold the old entry: it
        // must not bring the account back.
        start(c.secrets, settings);
        EXPECT_FALSE(stored());
        EXPECT_EQ(drive(repository->refreshAccount()).error().message, QStringLiteral("user explicitly logged out"));
    }
}

// The device's sample-mail account takes the user's login (the sign-up form's path when such an
// account is stored): that ends an earlier explicit sign-out, whose marker would otherwise remove
// the new account at the next start.
TEST_F(FakeServiceAccountTest, ASampleMailSignUpEndsAnEarlierSignOutAndIsStillThereAtTheNextStart)
{
    config_->autoRegistration = true;
    // Gives the device its sample-mail account through the automatic registration, as a first
    // start would.
    ASSERT_TRUE(drive(repository->refreshAccount()));
    ASSERT_TRUE(stored() && stored()->isSampleMail());
    writeMarker(); // a sign-out's, which the device's account outlived

    ASSERT_TRUE(drive(repository->changeAccountData(QStringLiteral("mine@example.test"), QStringLiteral("secret12"))));
    // Taking the user's login lifts the marker, just as a sign-in does.
    EXPECT_FALSE(marker());

    start(keychain);
    // Fails as an explicit sign-out if the marker is still there, so its success is part of what
    // is tested.
    EXPECT_TRUE(drive(repository->refreshAccount()));
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->email(), QStringLiteral("mine@example.test"));
}

// A write of the sign-out marker killed before its rename left its temporary file beside the
// marker for ever: the start's first fetch removes it (and nothing else).
TEST_F(FakeServiceAccountTest, TheStartRemovesWhatAKilledWriteOfTheSignOutMarkerLeft)
{
    const QDir library(QFileInfo(utils::loggedOutMarkerPath()).absolutePath());
    // The folder may not exist yet, as this test itself writes no marker.
    ASSERT_TRUE(QDir().mkpath(library.path()));
    // Named as an unfinished write would be: the marker's file name, the mark for temporary files
    // and a random-looking ending.
    const QString leftover = library.filePath(QStringLiteral("logged_out.flag") +
                                              QLatin1String(utils::kTemporaryMark) + QStringLiteral("a1B2c3d4"));
    // A neighbour in the same folder without that mark, to show that the clean-up goes by name and
    // does not empty the folder.
    const QString other = library.filePath(QStringLiteral("pending_crash.log"));
    for (const QString& path : {leftover, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1");
    }
    // The clean-up belongs to the first fetch after a start, so a new repository is needed. How
    // the fetch itself ends does not matter here.
    start(keychain);
    (void)drive(repository->refreshAccount());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(other));
    // The folder lasts until the end of the suite, so the test takes its own file away.
    QFile::remove(other);
}

} // namespace
} // namespace tanvex::common::account
