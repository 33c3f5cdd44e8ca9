// The device sign-out pop-up against the local fake service: a sign-in refused by the device
// limit, the devices screen reached from the device-limit pop-up, one device signed out with the
// refusal's token, and the sign-in sent again. And the sign-up form over the same repository.

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/ui/auth/devices_limit/DeviceSignOut.h"
#include "app/ui/auth/tests/AuthUiTesting.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/network/domains/DomainsManagerImpl.h"
#include "common/core/network/http/HttpClient.h"
#include "common/core/utils/LoggedOutMarker.h"
#include "common/core/utils/Platform.h"
#include "common/features/account/AccountRepositoryImpl.h"
#include "common/features/account/testing/ReplyEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace tanvex::app::ui::auth {
namespace {

namespace co = common::coroutines;
using common::account::AccountRepositoryImpl;
using common::account::AuthMethod;
using testing::AuthRouteHarness;

// The account made by `Service::reset()`, the other device's sign-in and the typed form share
// these values. They must agree, or the sign-in would fail before the device limit matters.
const QString kUser = QStringLiteral("user@tanvex.test");
const QString kPassword = QStringLiteral("secret12");

// Only the device id varies. Two repositories made with different ids thus count as two devices of
// the same model, and that model is what the test of the confirmed sign-out expects in the devices
// row.
class DeviceInfo final : public common::utils::AppInfoProvider {
public:
    explicit DeviceInfo(QString id) : m_id(std::move(id)) {}
    QString applicationBundleId() const override { return QStringLiteral("test.bundle"); }
    QString countryCode() const override { return QStringLiteral("DE"); }
    QString deviceModel() const override { return QStringLiteral("Mac14,2"); }
    std::optional<QString> idfa() const override { return std::nullopt; }
    QString manufacturer() const override { return QStringLiteral("Apple"); }
    QString systemLocale() const override { return QStringLiteral("en"); }
    QString systemVersion() const override { return QStringLiteral("14.0"); }
    co::Task<QString> dateOfInstallation() override { co_return QStringLiteral("2024-01-01"); }
    co::Task<QString> deviceId() override { co_return m_id; }

private:
    QString m_id;
};

// Answers at once and with false, so that no repository call has to wait for remote settings or
// registers an account by itself because of them.
class NoRemoteConfig final : public common::account::AccountRemoteConfig {
public:
    co::Task<bool> isWhite() override { co_return false; }
    co::Task<bool> isAutoRegistrationEnabled() override { co_return false; }
    co::Task<void> awaitInitialSetup() override { co_return; }
};

// The service with a limit of one device per account.
class Service {
public:
    // Starts the child process and blocks until it has written its description file. On failure
    // `info` stays empty, which is how the tests notice that there is no service.
    Service()
    {
        m_process.setProgram(qEnvironmentVariable("TANVEX_PYTHON", QStringLiteral("/usr/bin/python3")));
        // The limit of 1 is what the sign-out tests rest on: once one device is signed in, a
        // sign-in from a second one is refused.
        m_process.setArguments(
            {qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/tools/fake_service/fake_service.py"),
             QStringLiteral("--profile"), m_profile.path(), QStringLiteral("--servers"), QStringLiteral("10"),
             QStringLiteral("--device-limit"), QStringLiteral("1")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        // Runs in the child between fork and exec. The kernel then sends SIGTERM to the service
        // when its parent dies, so a crashed test run, where the destructor never executes, leaves
        // no process behind.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start();
        const QString ready = m_profile.filePath(QStringLiteral("service.json"));
        // Gives up after 600 rounds of 50 ms, about 30 seconds, and ends as soon as the file
        // appears.
        for (int i = 0; i < 600 && !QFile::exists(ready); ++i) {
            QThread::msleep(50); // start-up of a child process, not a time limit under test
        }
        // The file's existence does not mean its content is complete. Half-written JSON would not
        // parse and would leave `info` empty, as if the service had not started.
        QThread::msleep(50);
        QFile file(ready);
        if (file.open(QIODevice::ReadOnly)) {
            info = QJsonDocument::fromJson(file.readAll()).object();
        }
    }
    ~Service()
    {
        // Stopping the process here, before the members go, lets it end by itself within 5
        // seconds. `m_process` is declared after `m_profile` and so is destroyed first; the
        // profile folder is removed only once the process is gone.
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // Forgets every account and device, then makes the test's account again.
    void reset()
    {
        control("POST", QStringLiteral("/reset"), R"({"accounts": true})");
        // Has to follow the reset, which would otherwise wipe the new account too.
        control("POST", QStringLiteral("/accounts"),
                QJsonDocument(QJsonObject{{QStringLiteral("email"), kUser}, {QStringLiteral("password"), kPassword}})
                    .toJson());
    }
    // Blocks by turning the event loop until the reply is finished or 10 seconds have passed, so a
    // following call finds the command carried out. The address comes from `info`, which must have
    // been loaded.
    void control(const QByteArray& method, const QString& path, const QByteArray& body)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(info.value(QStringLiteral("control_url")).toString() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
        co::processEventsUntil([reply] { return reply->isFinished(); }, 10000);
        reply->deleteLater();
    }
    // Asks the service which requests it has received on `path`. The tests count these to prove
    // what was really sent, not what a view model reports.
    QJsonArray requests(const QString& path)
    {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(
            QNetworkRequest(QUrl(info.value(QStringLiteral("control_url")).toString() + "/requests?path=" + path)));
        co::processEventsUntil([reply] { return reply->isFinished(); }, 10000);
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        reply->deleteLater();
        // Both a bare array and an object with a `requests` array are accepted. A reply that is
        // neither gives an empty array, which counts as 0 requests.
        return doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("requests")).toArray();
    }

    QJsonObject info;

private:
    QTemporaryDir m_profile;
    QProcess m_process;
};

// One service process is shared by the suite, while googletest makes a new fixture, with its own
// navigator, settings folder and repository, for each test. The constructor resets the service's
// accounts, so no test depends on the devices or accounts of the one before.
class DeviceSignOutFakeServiceTest : public ::testing::Test, protected AuthRouteHarness {
protected:
    static void SetUpTestSuite()
    {
        // The logged-out marker lives under the application's data folder: one per process.
        QCoreApplication::setApplicationName(
            QStringLiteral("TanvexAuthTests-%1").arg(QCoreApplication::applicationPid()));
        service = new Service();
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
        // The folder's path contains the application name set above, and that contains the process
        // id, so parallel runs do not remove each other's data.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    }

    DeviceSignOutFakeServiceTest()
    {
        // Googletest's fatal assertions cannot be used in a constructor. It returns early instead,
        // leaving the repository members null, and each test begins by asserting that `info` is
        // not empty.
        if (service->info.isEmpty()) {
            return;
        }
        service->reset();
        QStringList plain;
        for (const QJsonValue& d : service->info.value(QStringLiteral("api_domains")).toArray()) {
            plain.append(d.toString());
        }
        // The service's own CA file is set on a copy of the default configuration, so only this
        // client uses it and the process-wide default stays unchanged.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(service->info.value(QStringLiteral("ca_file")).toString()));
        common::network::HttpClientConfig config;
        config.timeouts = {7000, 7000, 7000};
        config.jsonContentTypes = {QByteArrayLiteral("application/json")};
        config.tls.configure = [tls](const QUrl&) -> common::Result<QSslConfiguration> { return tls; };
        auto client = std::make_shared<common::network::HttpClient>(config);
        client->addSendInterceptor(m_replies);
        client->addSendInterceptor(m_unreachable);
        // The same client is passed for every role, so the two interceptors added above apply
        // whichever one the manager picks.
        m_domains = std::make_shared<common::network::DomainsManagerImpl>(std::make_shared<Source>(plain), identity(),
                                                                          client, client, client, client);
        m_store = std::make_shared<common::settings::SettingsStoreImpl>(
            std::make_shared<common::settings::ObservableSettings>(m_dir.filePath(QStringLiteral("settings.ini"))));
        m_thisDevice = makeRepository(QStringLiteral("this-mac"));
        // Replaces the bed's fake before any sign-in or sign-up screen is pushed. The stack so far
        // holds only the main screen, whose view model is made without a repository.
        repository = m_thisDevice;
        // The marker is kept in the process's data folder, not in `m_dir`, so one left by an
        // earlier test would still be there.
        co::drive([]() -> co::Task<bool> {
            co_await common::utils::clearLoggedOutMarker();
            co_return true;
        }());
    }

    struct Source final : common::network::ApiDomainsSource {
        explicit Source(QStringList p) : plain(std::move(p)) {}
        co::Task<QStringList> getApiDomains() override { co_return plain; }
        co::Task<QStringList> getApiDomainsMtls() override { co_return QStringList(); }
        QStringList plain;
    };

    static std::shared_ptr<const common::utils::AppIdentity> identity() { return common::utils::identityPtr(); }

    // Each call makes a separate device: its own id, API helper and in-memory keychain. The
    // settings store and the domains manager are shared by all repositories of one test.
    std::shared_ptr<AccountRepositoryImpl> makeRepository(const QString& deviceId)
    {
        auto info = std::make_shared<DeviceInfo>(deviceId);
        return std::make_shared<AccountRepositoryImpl>(
            m_store, std::make_shared<common::account::AccountApiHelper>(nullptr, m_domains), info,
            std::make_shared<NoRemoteConfig>(), nullptr,
            std::make_shared<common::account::AccountMetricHelper::Lazy>([info]() {
                // The weak pointer is empty, so the metric helper has no way back to the
                // repository and cannot form an ownership cycle with it.
                return std::make_shared<common::account::AccountMetricHelper>(
                    nullptr, std::weak_ptr<common::account::AccountRepository>(), info);
            }),
            identity(), std::make_shared<platform::InMemoryKeychain>());
    }

    // Waits on the event loop (real network replies, no clock moves) until `done` holds.
    template <class P>
    bool waitFor(P done)
    {
        return co::processEventsUntil(
            [&] {
                // The bed is stepped on each pass, before `done` is asked, so that work started by
                // a network reply can reach the state being checked.
                settle(1);
                return done();
            },
            15000);
    }

    // Another device takes the account's one place, then this device's sign-in is refused and
    // the devices screen opens from the device-limit pop-up.
    void reachTheDevicesScreen()
    {
        // The fatal assertions used here need a function returning void, so the results are left
        // in `m_row` and `m_token`. The other repository is a temporary, but its device stays
        // registered with the service and keeps the place taken.
        ASSERT_TRUE(
            co::drive(makeRepository(QStringLiteral("other-mac"))->signIn(kUser, kPassword, AuthMethod::Email)));
        tanvexNavigator->push(std::make_shared<const navigation::SignInArgs>(AuthMethod::Email));
        auto vm = at<common::auth::SignInVMImpl>(1);
        common::auth::testing::type(*vm, "Email", kUser);
        common::auth::testing::type(*vm, "Password", kPassword);
        vm->sendAction(common::auth::AuthRequest{});
        ASSERT_TRUE(waitFor([this] { return popUp() != nullptr; }));
        // Called on the flow directly because the harness makes only a plain object for this
        // pop-up, with no view model that could take an action.
        flow->navigator().openDeviceLimitManage();
        const auto devices =
            std::dynamic_pointer_cast<const navigation::DevicesArgs>(stack->current().configurations().back());
        ASSERT_TRUE(devices);
        // The limit is 1, so the single row is the device signed in as `other-mac`.
        ASSERT_EQ(devices->devices.size(), 1);
        m_row = devices->devices.first();
        m_token = *devices->token;
    }
    // What the devices screen shows for its row.
    std::shared_ptr<DeviceSignOutVMImpl> showSignOut(const QString& token)
    {
        tanvexNavigator->showPopUp(
            std::make_shared<const navigation::DeviceSignOutArgs>(m_row.displayName, m_row.model, m_row.id, token));
        return popUpVM<DeviceSignOutVMImpl>();
    }
    // Counts the requests on a full path such as `/rest/auth_v2/logout`, despite the parameter's
    // name.
    int requests(const char* method) { return static_cast<int>(service->requests(QString::fromLatin1(method)).size()); }

    static inline Service* service = nullptr;
    QTemporaryDir m_dir;
    std::shared_ptr<common::account::testing::ReplyEdit> m_replies =
        std::make_shared<common::account::testing::ReplyEdit>();
    // Requests of one account method fail as a service that cannot be reached does.
    struct Unreachable final : common::network::HttpSendInterceptor {
        // While this is empty every request passes. A test sets it to the last path segment of the
        // requests that are to fail.
        QString method;
        co::Task<common::network::HttpResponse> intercept(common::network::HttpSender& sender,
                                                          common::network::HttpRequest request,
                                                          common::network::HttpClient&) override
        {
            // The slash makes the whole last segment count: `changeAccount` matches a path ending
            // in `/changeAccount`, but not one ending in `/xchangeAccount`. The throw comes before
            // `execute`, so the request never reaches the service.
            if (!method.isEmpty() && request.url.path().endsWith(u'/' + method)) {
                throw common::ErrorException(
                    common::Error(common::ErrorKind::Network, QStringLiteral("Connection refused")));
            }
            co_return co_await sender.execute(std::move(request));
        }
    };
    std::shared_ptr<Unreachable> m_unreachable = std::make_shared<Unreachable>();
    std::shared_ptr<common::network::DomainsManagerImpl> m_domains;
    std::shared_ptr<common::settings::SettingsStore> m_store;
    std::shared_ptr<AccountRepositoryImpl> m_thisDevice;
    account::DevicesState::Device m_row;
    QString m_token;
};

TEST_F(DeviceSignOutFakeServiceTest, CancelCallsNothing)
{
    ASSERT_FALSE(service->info.isEmpty()) << "the fake service did not start";
    reachTheDevicesScreen();
    // Taken after the setup, so that only requests caused by the pop-up can change the count.
    const int before = requests("/rest/auth_v2/logout");
    showSignOut(m_token)->sendAction(DeviceSignOutAction::Cancel);
    settle();
    EXPECT_EQ(shownPopUp(), "-");
    EXPECT_EQ(requests("/rest/auth_v2/logout"), before);
}

TEST_F(DeviceSignOutFakeServiceTest, ConfirmClosesAndSendsExactlyOneSignInRequestToTheTopSignIn)
{
    ASSERT_FALSE(service->info.isEmpty()) << "the fake service did not start";
    reachTheDevicesScreen();
    EXPECT_EQ(m_row.model, "Mac14,2");
    const int logouts = requests("/rest/auth_v2/logout");
    // The other device's sign-in and this device's refused one are already in this count, so the
    // check for one more below covers just the repeated sign-in.
    const int signIns = requests("/rest/auth_v2/auth");
    showSignOut(m_token)->sendAction(DeviceSignOutAction::Confirm);
    // Checked before the event loop turns again: the loading must be shown as soon as the action
    // is sent, not when a reply arrives.
    EXPECT_EQ(loading->activeLoadings().size(), 1);
    // The sign-in goes again and lands on the main screen.
    ASSERT_TRUE(waitFor([this] { return screens() == QStringList({"VPNArgs"}); }));
    EXPECT_EQ(shownPopUp(), "-");
    EXPECT_EQ(requests("/rest/auth_v2/logout"), logouts + 1);
    EXPECT_EQ(requests("/rest/auth_v2/auth"), signIns + 1);
    EXPECT_TRUE(loading->activeLoadings().isEmpty());
    const auto stored = co::drive(m_thisDevice->account()->get());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->email(), kUser);
}

TEST_F(DeviceSignOutFakeServiceTest, AFailureOnlyCloses)
{
    ASSERT_FALSE(service->info.isEmpty()) << "the fake service did not start";
    reachTheDevicesScreen();
    const int signIns = requests("/rest/auth_v2/auth");
    // The wrong token makes the sign-out fail at the service, while the row itself is real.
    showSignOut(QStringLiteral("not-the-token"))->sendAction(DeviceSignOutAction::Confirm);
    ASSERT_TRUE(waitFor([this] { return popUp() == nullptr; }));
    // The pop-up is already closed here. Settling gives a wrongly repeated sign-in the chance to
    // start before the count is compared.
    settle();
    EXPECT_EQ(requests("/rest/auth_v2/auth"), signIns);
    EXPECT_EQ(shownSnackBar(), "-");
    EXPECT_EQ(screens().size(), 3); // main, sign-in, devices
}

// A sign-up whose reply did not list this device stored no account, and the form said the
// account was created and went to the main screen, signed out.
TEST_F(DeviceSignOutFakeServiceTest, ASignUpThatLeavesNoAccountShowsAnErrorAndNoAccountCreated)
{
    ASSERT_FALSE(service->info.isEmpty()) << "the fake service did not start";
    // Must be set before the form is sent. Only the reply to the sign-up's second step is edited,
    // so the registration before it goes through as usual.
    m_replies->method = QStringLiteral("changeAccount");
    m_replies->edit = common::account::testing::signOutEveryDevice;
    tanvexNavigator->push(std::make_shared<const navigation::SignUpArgs>(AuthMethod::Email, false));
    auto vm = at<common::auth::SignUpVMImpl>(1);
    common::auth::testing::type(*vm, "Email", QStringLiteral("new@tanvex.test"));
    common::auth::testing::type(*vm, "Password", kPassword);
    vm->sendAction(common::auth::AuthRequest{});
    ASSERT_TRUE(waitFor([this] { return shownSnackBar() != QStringLiteral("-"); }));
    // Made with the login typed, but without this device: said so, not "not logged in".
    EXPECT_EQ(shownSnackBar(), QStringLiteral("Error: sign_up_made_device_signed_out 5000"));
    // The snack bar alone would not show that the success message was left out, so the recorded
    // events are searched as well.
    EXPECT_FALSE(events().contains(QStringLiteral("SignUp/account_created_popup_displayed")))
        << events().join(u' ').toStdString();
    EXPECT_EQ(screens().size(), 2) << "the form stays";
    EXPECT_FALSE(co::drive(repository->account()->get()));
}

// The service gone between the sign-up's two steps (the registration answered, the change does
// not come through): "Please contact support for help". Said as it is; nothing is stored.
TEST_F(DeviceSignOutFakeServiceTest, ASignUpWhoseSecondStepCannotReachTheServiceSaysSo)
{
    ASSERT_FALSE(service->info.isEmpty()) << "the fake service did not start";
    // The registration goes to `autoreg`, which does not match, so it succeeds and only the step
    // after it fails.
    m_unreachable->method = QStringLiteral("changeAccount");
    tanvexNavigator->push(std::make_shared<const navigation::SignUpArgs>(AuthMethod::Email, false));
    auto vm = at<common::auth::SignUpVMImpl>(1);
    common::auth::testing::type(*vm, "Email", QStringLiteral("new@tanvex.test"));
    common::auth::testing::type(*vm, "Password", kPassword);
    vm->sendAction(common::auth::AuthRequest{});
    ASSERT_TRUE(waitFor([this] { return shownSnackBar() != QStringLiteral("-"); }));
    EXPECT_EQ(shownSnackBar(), QStringLiteral("Error: error_service_unreachable 5000"));
    // Exactly 1 shows both that the first step reached the service and that the failure of the
    // second did not cause another registration.
    EXPECT_EQ(requests("/rest/auth_v2/autoreg"), 1);
    EXPECT_EQ(screens().size(), 2) << "the form stays";
    EXPECT_FALSE(co::drive(repository->account()->get()));
}

} // namespace
} // namespace tanvex::app::ui::auth
