// The module tree against the local fake service: the start-up tasks as the start-up manager runs
// them, the domain rotation, and the per-call metric of the instrumented client.
#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/database/SqliteConnection.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/network/NetworkClients.h"
#include "common/core/network/http/HttpClient.h"
#include "common/core/network/http/HttpRequest.h"
#include "common/core/network/metrics/MetricInterceptor.h"
#include "common/core/tracking/install/InstallTracker.h"
#include "common/core/utils/StartUpTaskManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/presentation/images/ImageLoader.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

namespace tanvex::app::di {
namespace {

using namespace common;
using testbed::FakeService;
using testbed::RegistryTestbed;

constexpr int kStartUpLimitMs = 90000;

QStringList domainsOf(const QJsonArray& requests)
{
    QStringList out;
    for (const QJsonValue& r : requests) {
        out.append(r.toObject().value(QStringLiteral("domain")).toString());
    }
    return out;
}

// Lets the program work until the service's records satisfy `done`, asking it every 100 ms.
template <class P>
bool untilService(P done, int limitMs)
{
    QElapsedTimer asked;
    asked.start();
    bool satisfied = done();
    coroutines::processEventsUntil(
        [&] {
            if (!satisfied && asked.elapsed() >= 100) {
                satisfied = done();
                asked.restart();
            }
            return satisfied;
        },
        limitMs);
    return satisfied;
}

bool allSucceeded(const QJsonArray& requests)
{
    for (const QJsonValue& r : requests) {
        if (r.toObject().value(QStringLiteral("status")).toInt() != 200) {
            return false;
        }
    }
    return true;
}

class WiringServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new FakeService(FakeService::Options{.servers = 50}); }
    static void TearDownTestSuite()
    {
        delete s_service;
        s_service = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_service->ready()) << "the fake service did not start";
        s_service->control("POST", QStringLiteral("/reset"), R"({"accounts": true})");
    }

    // Runs the start-up as the program does: the immediate tasks, then every start-up task.
    static void runStartUp(RegistryTestbed& bed)
    {
        const auto manager = bed.get<utils::StartUpTaskManager>();
        manager->executeImmediateTasks();
        ASSERT_TRUE(manager->immediateTasksExecuted());
        coroutines::drive(manager->execute(), kStartUpLimitMs);
    }

    static FakeService* s_service;
};

FakeService* WiringServiceTest::s_service = nullptr;

TEST_F(WiringServiceTest, TheStartUpLoadsTheConfigurationRegistersStoresTheListAndSendsAnalytics)
{
    RegistryTestbed bed({.service = s_service});
    runStartUp(bed);

    const QJsonArray config = s_service->requests(QStringLiteral("/rest/applicationConfigs/"));
    const QJsonArray registration = s_service->requests(QStringLiteral("/rest/auth_v2/autoreg"));
    const QJsonArray list = s_service->requests(QStringLiteral("/rest/vpn/serverListZip"));
    ASSERT_EQ(config.size(), 1);
    ASSERT_EQ(registration.size(), 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(allSucceeded(config) && allSucceeded(registration) && allSucceeded(list));
    // The first mutual-TLS domain serves them all, with the client certificate.
    EXPECT_EQ(domainsOf(config) + domainsOf(registration) + domainsOf(list), QStringList(3, QStringLiteral("mtls1")));

    const auto account = coroutines::drive(bed.get<account::AccountRepository>()->account()->get());
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->isSampleMail());
    const auto db = database::SqliteConnection::open(bed.get<database::MainDatabase>()->path(),
                                                     database::SqliteConnection::Mode::ReadOnly);
    EXPECT_EQ(db->queryLong(u"SELECT COUNT(*) FROM servers"), 50);

    // The install event gets through (the tracker marks it), and every form went to the project.
    ASSERT_TRUE(coroutines::processEventsUntil(
        [&] { return bed.settings()->getBooleanOrNull(tracking::InstallTracker::InstallTracked().key()) == true; },
        kStartUpLimitMs));
    const QJsonArray forms = s_service->analytics();
    ASSERT_FALSE(forms.isEmpty());
    QSet<int> projects;
    for (const QJsonValue& form : forms) {
        projects.insert(form.toObject().value(QStringLiteral("project_id")).toInt());
    }
    EXPECT_EQ(projects, QSet<int>{830});
    EXPECT_EQ(bed.edge().fbCore->setupCalls, 1);
}

TEST_F(WiringServiceTest, ARefusedDomainFailsOverToTheNext)
{
    ASSERT_TRUE(s_service->setDomainMode(QStringLiteral("mtls1"), QStringLiteral("refuse")));
    RegistryTestbed bed({.service = s_service});
    runStartUp(bed);
    s_service->setDomainMode(QStringLiteral("mtls1"), QStringLiteral("normal"));

    const QJsonArray config = s_service->requests(QStringLiteral("/rest/applicationConfigs/"));
    const QJsonArray registration = s_service->requests(QStringLiteral("/rest/auth_v2/autoreg"));
    const QJsonArray list = s_service->requests(QStringLiteral("/rest/vpn/serverListZip"));
    ASSERT_EQ(config.size(), 1);
    ASSERT_EQ(registration.size(), 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(allSucceeded(config) && allSucceeded(registration) && allSucceeded(list));
    EXPECT_EQ(domainsOf(config) + domainsOf(registration) + domainsOf(list), QStringList(3, QStringLiteral("mtls2")));
    EXPECT_TRUE(coroutines::drive(bed.get<account::AccountRepository>()->account()->get()));
}

// The one "ApiEvents" form whose request carries `probe`.
int apiEventsWith(const QJsonArray& forms, const QString& probe)
{
    int found = 0;
    for (const QJsonValue& form : forms) {
        const QJsonObject f = form.toObject();
        if (!f.value(QStringLiteral("table")).toString().startsWith(QLatin1String(network::kApiEventsTable))) {
            continue;
        }
        for (const QJsonValue& field : f.value(QStringLiteral("fields")).toArray()) {
            if (field.toArray().at(1).toString().contains(probe)) {
                ++found;
                break;
            }
        }
    }
    return found;
}

TEST_F(WiringServiceTest, OnlyTheInstrumentedClientRecordsTheCall)
{
    RegistryTestbed bed({.service = s_service});
    const QString api = s_service->list("api_domains").value(0);
    const auto call = [&](const common::di::Qualifier& q, const QString& probe) {
        const network::HttpResponse r = coroutines::drive(bed.get<network::HttpClient>(q)->send(
            network::HttpRequest::get(QUrl(api + QStringLiteral("/rest/ping?probe=") + probe))));
        return r.status;
    };
    // The plain clients reach the service's https domains through its test authority.
    EXPECT_EQ(call(common::di::named(network::kNoAnalyticsClient), QStringLiteral("quiet-call")), 404);
    EXPECT_EQ(call({}, QStringLiteral("counted-call")), 404);

    ASSERT_TRUE(untilService([&] { return apiEventsWith(s_service->analytics(), QStringLiteral("counted-call")) > 0; },
                             kStartUpLimitMs));
    const QJsonArray forms = s_service->analytics();
    EXPECT_EQ(apiEventsWith(forms, QStringLiteral("counted-call")), 1);
    EXPECT_EQ(apiEventsWith(forms, QStringLiteral("quiet-call")), 0);
}

// The banner's picture comes from the service's update host, which presents a certificate of its
// test authority like every other of its https hosts.
TEST_F(WiringServiceTest, TheImageLoaderFetchesPicturesThroughTheTestAuthorityToo)
{
    RegistryTestbed bed({.service = s_service});
    const QUrl picture = QUrl(s_service->text("appcast_url")).resolved(QUrl(QStringLiteral("/web/banner.svg")));
    ASSERT_EQ(picture.scheme(), QStringLiteral("https"));
    const Result<QImage> image =
        coroutines::drive(bed.get<images::ImageLoader>()->load(images::ImageFromWeb{picture.toString()},
                                                               images::CachePolicy::Disabled,
                                                               images::CachePolicy::Disabled),
                          kStartUpLimitMs);
    ASSERT_TRUE(image) << image.error().message.toStdString();
    ASSERT_FALSE(image->isNull());
    // Drawn in its colours: the accent stripe on the left, the dark panel beside it.
    const QSize size = image->size();
    EXPECT_EQ(image->pixelColor(size.width() / 200, size.height() / 2).name(), QStringLiteral("#fa3b1e"));
    EXPECT_EQ(image->pixelColor(size.width() / 2, size.height() / 8).name(), QStringLiteral("#2e3038"));
}

} // namespace
} // namespace tanvex::app::di
