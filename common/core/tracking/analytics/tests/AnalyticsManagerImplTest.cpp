#include "common/core/tracking/analytics/AnalyticsManagerImpl.h"

#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/settings/tests/TempSettings.h"
#include "common/core/tracking/dao/MetricDao_Impl.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"
#include "common/core/utils/Loggers.h"
#include "common/core/utils/Platform.h"
#include "tests/support/https_test_server/HttpsTestServer.h"

#include <QJsonArray>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tanvex::common::tracking {
namespace {

using coroutines::Task;
using testing::drive;
using testing::FakeAppInfo;
using testing::FakeMetricDao;
using testing::FakeNetwork;
using testing::FakeTrackingConfig;
using tests::HttpsTestServer;
using Reply = HttpsTestServer::Reply;

const QString kT1 = QStringLiteral("t1");
const QString kT2 = QStringLiteral("t2");

// Every log line, for the "Metrics" and "Resending" records.
QStringList& logLines()
{
    static QStringList lines;
    static const bool added = [] {
        utils::addLogger([](const QString& line) { lines.append(line); });
        return true;
    }();
    (void)added;
    return lines;
}

class AnalyticsManagerImplTest : public settings::testing::TempSettings {
protected:
    static void SetUpTestSuite()
    {
        pki = new QTemporaryDir();
        server = new HttpsTestServer({{.name = kT1, .tls = false}, {.name = kT2, .tls = false}},
                                     pki->path() + QStringLiteral("/pki"));
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete pki;
        server = nullptr;
        pki = nullptr;
    }

    void SetUp() override
    {
        server->clear();
        logLines().clear();
        utils::setIdentity(utils::AppIdentityPreview::instance());
        config->domains = {domain(kT1), domain(kT2)};
        network::HttpClientConfig clientConfig;
        clientConfig.timeouts = {7000, 7000, 7000};
        manager =
            std::make_shared<AnalyticsManagerImpl>(store, std::make_shared<network::HttpClient>(clientConfig), net,
                                                   config, std::make_shared<FakeAppInfo>(), dao,
                                                   utils::AppIdentityPreview::instance(), foreground.asFlow(), *scope);
    }

    static QString domain(const QString& name) { return server->baseUrl(name); }

    // The forms posted to a domain, in order, as (path, fields).
    static QList<std::pair<QString, QList<std::pair<QString, QString>>>> posts(const QString& name)
    {
        QList<std::pair<QString, QList<std::pair<QString, QString>>>> out;
        for (const auto& r : server->requests(name)) {
            const QJsonObject o = r.toObject();
            const QString body = o[QStringLiteral("body")].toString();
            QUrlQuery form(body);
            QList<std::pair<QString, QString>> fields;
            for (const auto& [k, v] : form.queryItems(QUrl::FullyDecoded)) {
                fields.append({k, v});
            }
            EXPECT_TRUE(body.startsWith(QStringLiteral("metric="))) << body.toStdString();
            out.append({o[QStringLiteral("path")].toString(), fields});
        }
        return out;
    }

    Result<void> track(const QString& table, bool retryFailure, TrackingValues values = {})
    {
        return drive(manager->trackAndWait(TrackingEvent(table, std::move(values)), true, retryFailure));
    }

    std::optional<QString> preferred() { return await(store->get(AnalyticsManagerImpl::PreferredMetricHost())); }
    void setPreferred(const QString& host) { await(store->set(AnalyticsManagerImpl::PreferredMetricHost(), host)); }

    static MetricEvent row(int n)
    {
        return MetricEvent{QStringLiteral("ID-%1").arg(n),
                           830,
                           QStringLiteral("UserActionandroid"),
                           {{QStringLiteral("n"), QString::number(n)}}};
    }

    static inline QTemporaryDir* pki = nullptr;
    static inline HttpsTestServer* server = nullptr;
    std::shared_ptr<FakeTrackingConfig> config = std::make_shared<FakeTrackingConfig>();
    std::shared_ptr<FakeMetricDao> dao = std::make_shared<FakeMetricDao>();
    std::shared_ptr<FakeNetwork> net = std::make_shared<FakeNetwork>();
    coroutines::MutableStateFlow<bool> foreground{true};
    std::shared_ptr<AnalyticsManagerImpl> manager;
};

TEST_F(AnalyticsManagerImplTest, RefusingFirstDomainMovesThePreferenceAndQueuesTheEventForResend)
{
    server->setDefault(kT1, Reply{.status = 500, .body = "{}"});
    setPreferred(domain(kT1));

    const Result<void> first =
        track(QStringLiteral("UserActionandroid"), true, {{QStringLiteral("action"), QStringLiteral("a")}});
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();
    EXPECT_EQ(preferred(), domain(kT2));
    ASSERT_EQ(dao->rows.size(), 1);
    const QString queued = dao->rows.first().id;

    const auto t1 = posts(kT1);
    const auto t2 = posts(kT2);
    ASSERT_EQ(t1.size(), 1);
    ASSERT_EQ(t2.size(), 1);
    EXPECT_EQ(t1.first().first, QStringLiteral("/830"));
    EXPECT_EQ(t2.first().second.first(), (std::pair<QString, QString>{"metric", "UserActionandroid"}));
    EXPECT_EQ(t2.first().second.first(), t1.first().second.first());

    // The next send goes to the second domain first, and so does the resend of the queued row.
    server->clear();
    server->setDefault(kT1, Reply{.status = 500, .body = "{}"});
    ASSERT_TRUE(track(QStringLiteral("install"), true).has_value());
    EXPECT_EQ(posts(kT1).size(), 0);
    EXPECT_EQ(posts(kT2).size(), 1);

    drive(manager->resendBacklog());
    EXPECT_TRUE(dao->rows.isEmpty());
    EXPECT_EQ(dao->removed, (QList<QStringList>{{queued}}));
    const auto resent = posts(kT2);
    ASSERT_EQ(resent.size(), 2);
    EXPECT_EQ(resent.last().second, t1.first().second); // the queued event as first built
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("TrackingResponseStatus: 500")));
}

struct SendCase {
    const char* name;
    Reply t1;
    Reply t2;
    bool single; // only t1 configured
    bool retryFailure;
    bool expectSuccess;
    const char* expectMessage;
    int expectStored;
    int expectT2Requests;
};

void PrintTo(const SendCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendCases : public AnalyticsManagerImplTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendCases, ResultAndQueue)
{
    const SendCase& c = GetParam();
    server->setDefault(kT1, c.t1);
    server->setDefault(kT2, c.t2);
    if (c.single) {
        config->domains = {domain(kT1)};
    } else {
        setPreferred(domain(kT1));
    }
    const Result<void> r = track(QStringLiteral("install"), c.retryFailure);
    EXPECT_EQ(r.has_value(), c.expectSuccess);
    if (!r && c.expectMessage) {
        EXPECT_EQ(r.error().message, QString::fromUtf8(c.expectMessage));
    }
    EXPECT_EQ(dao->rows.size(), c.expectStored);
    if (c.expectT2Requests == 0) {
        EXPECT_EQ(posts(kT2).size(), 0);
    } else {
        EXPECT_GE(posts(kT2).size(), c.expectT2Requests); // a closed connection may be retried once by Qt
    }
    if (c.t1.action.isEmpty() && c.t1.status >= 300) {
        EXPECT_NE(preferred(), domain(kT1));
    }
}

const Reply kOk{};
const Reply k500{.status = 500};

INSTANTIATE_TEST_SUITE_P(Table, SendCases,
                         ::testing::Values(SendCase{"single_404_stored", Reply{.status = 404}, kOk, true, true, false,
                                                    "Request failed: 404 Not Found", 1, 0},
                                           SendCase{"refused_without_retry_fails_tries_nothing_else", k500, kOk, false,
                                                    false, false, "Request failed: 500 Internal Server Error", 0, 0},
                                           SendCase{"all_domains_without_answer_last_error_nothing_stored",
                                                    Reply::close(), Reply::close(), false, true, false, nullptr, 0, 1},
                                           SendCase{"both_refuse_stored_once", k500, k500, false, true, false,
                                                    "Request failed: 500 Internal Server Error", 1, 1},
                                           SendCase{"no_answer_then_accepted", Reply::close(), kOk, false, true, true,
                                                    nullptr, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsManagerImplTest, WithoutNetworkNothingIsPostedAndTheEventIsStored)
{
    net->online = false;
    auto result = std::make_shared<std::optional<Result<void>>>();
    scope->launch([this, result]() -> Task<void> {
        *result = co_await manager->trackAndWait(TrackingEvent(QStringLiteral("install"), {}), true, true);
    });
    m_clock->advanceBy(2999);
    EXPECT_FALSE(result->has_value());
    m_clock->advanceBy(1);
    coroutines::processEventsUntil([&] { return result->has_value(); });
    ASSERT_TRUE(result->has_value());
    ASSERT_FALSE(result->value().has_value());
    EXPECT_EQ(result->value().error().message, QStringLiteral("Request failed: network connection is absent!"));
    EXPECT_EQ(dao->rows.size(), 1);
    EXPECT_EQ(posts(kT1).size() + posts(kT2).size(), 0);
}

TEST_F(AnalyticsManagerImplTest, RefusedEventWaitsInTheDatabaseTableUntilResent)
{
    const auto db = database::MainDatabase::create(m_dir.filePath(QStringLiteral("drevo.db")));
    const auto table = database::metrics(*db);
    network::HttpClientConfig clientConfig;
    clientConfig.timeouts = {7000, 7000, 7000};
    auto stored =
        std::make_shared<AnalyticsManagerImpl>(store, std::make_shared<network::HttpClient>(clientConfig), net, config,
                                               std::make_shared<FakeAppInfo>(), table,
                                               utils::AppIdentityPreview::instance(), foreground.asFlow(), *scope);
    config->domains = {domain(kT1)};
    server->script(kT1, {k500});

    const Result<void> r = drive(
        stored->trackAndWait(TrackingEvent(QStringLiteral("install"),
                                           {{QStringLiteral("table"), QStringLiteral("x'); DROP TABLE metrics;--")}}),
                             false, true));
    ASSERT_FALSE(r.has_value());
    const QList<MetricEvent> rows = drive(table->getAllMetrics());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().table, QStringLiteral("install"));
    EXPECT_EQ(rows.first().params.value(u"table"), QStringLiteral("x'); DROP TABLE metrics;--"));

    drive(stored->resendBacklog());
    EXPECT_EQ(drive(table->countMetrics()), 0);
    const auto sent = posts(kT1);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().second, sent.first().second); // the stored event, nothing rebuilt
}

TEST_F(AnalyticsManagerImplTest, EmptyDomainListFails)
{
    config->domains.clear();
    const Result<void> r = track(QStringLiteral("install"), true);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message, QStringLiteral("Unexpected failure: All items failed"));
}

TEST_F(AnalyticsManagerImplTest, MetricsRecordOnlyForUserActionsWithPersonalValuesMasked)
{
    await(
        store->set(AnalyticsManagerImpl::StoredAccount(),
                   QJsonObject{{"token", "T"}, {"user", QJsonObject{{"email", "me@x.org"}, {"phone", "+15550100"}}}}));
    drive([]() -> Task<void> { co_return; }()); // static parameters published
    ASSERT_TRUE(track(QStringLiteral("install"), true).has_value());
    EXPECT_TRUE(logLines().isEmpty());
    ASSERT_TRUE(track(QStringLiteral("UserActionandroid"), true).has_value());
    const QString record = logLines().join(u'\n');
    EXPECT_TRUE(record.startsWith(QStringLiteral("Metrics: TrackingEventTable: UserActionandroid")))
        << record.toStdString();
    EXPECT_TRUE(record.contains(QStringLiteral("TrackingResponseStatusSuccess: true")));
    EXPECT_TRUE(record.contains(QStringLiteral("isLoggedIn=true")));
    EXPECT_TRUE(record.contains(QStringLiteral("email=***")));
    for (const char* secret : {"me@x.org", "+15550100", "DEVICE-1", "IDFA-1"}) {
        EXPECT_FALSE(record.contains(QString::fromLatin1(secret))) << secret;
    }
    // The form itself carries the values.
    bool emailSent = false;
    for (const auto& [k, v] : posts(kT1).isEmpty() ? posts(kT2).last().second : posts(kT1).last().second) {
        emailSent = emailSent || (k == QStringLiteral("email") && v == QStringLiteral("me@x.org"));
    }
    EXPECT_TRUE(emailSent);
}

TEST_F(AnalyticsManagerImplTest, ResendSendsGroupsOfThreeAndDeletesEach)
{
    for (int i = 0; i < 7; ++i) {
        dao->rows.append(row(i));
    }
    config->domains = {domain(kT1)};
    drive(manager->resendBacklog());
    EXPECT_TRUE(dao->rows.isEmpty());
    ASSERT_EQ(dao->removed.size(), 3);
    EXPECT_EQ(dao->removed.at(0).size(), 3);
    EXPECT_EQ(dao->removed.at(1).size(), 3);
    EXPECT_EQ(dao->removed.at(2).size(), 1);
    EXPECT_EQ(posts(kT1).size(), 7);
    EXPECT_TRUE(logLines().contains(QStringLiteral("Resending: Resending count: 7")));
}

TEST_F(AnalyticsManagerImplTest, FailingRowsAreDroppedAfterTheirTwentiethFailure)
{
    for (int i = 0; i < 4; ++i) {
        dao->rows.append(row(i));
    }
    config->domains = {domain(kT1)};
    server->setDefault(kT1, k500);
    for (int pass = 1; pass <= 19; ++pass) {
        drive(manager->resendBacklog());
    }
    EXPECT_EQ(dao->rows.size(), 4);
    EXPECT_EQ(posts(kT1).size(), 19 * 3); // each pass ends after the first group
    drive(manager->resendBacklog());
    EXPECT_EQ(dao->ids(), QStringList{QStringLiteral("ID-3")});
    EXPECT_EQ(dao->removed, (QList<QStringList>{{"ID-0", "ID-1", "ID-2"}}));
}

TEST_F(AnalyticsManagerImplTest, OneFailureInAGroupKeepsThatRowAndGoesOn)
{
    for (int i = 0; i < 4; ++i) {
        dao->rows.append(row(i));
    }
    config->domains = {domain(kT1)};
    server->script(kT1, {kOk, k500, kOk, kOk});
    drive(manager->resendBacklog());
    EXPECT_EQ(dao->rows.size(), 1);
    EXPECT_EQ(dao->removed.size(), 2);
    EXPECT_EQ(dao->removed.at(0).size(), 2);
}

TEST_F(AnalyticsManagerImplTest, BackgroundWaitsUnlessTheDrainWindowIsOpen)
{
    dao->rows.append(row(1));
    config->domains = {domain(kT1)};
    foreground.setValue(false);
    auto done = std::make_shared<bool>(false);
    scope->launch([this, done]() -> Task<void> {
        co_await manager->resendBacklog();
        *done = true;
    });
    coroutines::processEventsUntil([] { return false; }, 200);
    EXPECT_FALSE(*done);
    EXPECT_EQ(dao->rows.size(), 1);
    foreground.setValue(true);
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return *done; }));
    EXPECT_TRUE(dao->rows.isEmpty());

    dao->rows.append(row(2));
    foreground.setValue(false);
    manager->allowBackgroundDrain(std::chrono::seconds(60));
    drive(manager->resendBacklog());
    EXPECT_TRUE(dao->rows.isEmpty());
}

TEST_F(AnalyticsManagerImplTest, DrainWindowIsNeverShortened)
{
    const qint64 start = m_clock->wallMs();
    manager->allowBackgroundDrain(std::chrono::seconds(60));
    manager->allowBackgroundDrain(std::chrono::seconds(10));
    EXPECT_EQ(manager->drainUntil(), start + 60000);
}

TEST_F(AnalyticsManagerImplTest, NoNetworkPassEndsWithoutSending)
{
    dao->rows.append(row(1));
    net->online = false;
    auto done = std::make_shared<bool>(false);
    scope->launch([this, done]() -> Task<void> {
        co_await manager->resendBacklog();
        *done = true;
    });
    m_clock->advanceBy(3000);
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return *done; }));
    EXPECT_EQ(dao->rows.size(), 1);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(AnalyticsManagerImplTest, StartUpReportsTheQueueDepthOnceAndPassesEveryTenSeconds)
{
    for (int i = 0; i < 5; ++i) {
        dao->rows.append(row(i));
    }
    server->setDefault(kT1, k500);
    server->setDefault(kT2, k500);
    drive(manager->execute());
    // The pass's three resends are refused and stored again; then it ends.
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return dao->saves >= 3; }))
        << logLines().join(u'\n').toStdString() << " saves=" << dao->saves
        << " posts=" << posts(kT1).size() + posts(kT2).size();
    coroutines::processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(logLines().filter(QStringLiteral("Resending count")).size(), 1);
    QStringList depth;
    for (const QString& name : {kT1, kT2}) {
        for (const auto& [path, fields] : posts(name)) {
            for (const auto& [k, v] : fields) {
                if (k == QStringLiteral("log")) {
                    depth << v;
                }
            }
        }
    }
    EXPECT_EQ(depth.count(QStringLiteral("queue=5")), 1); // refused without retry: no other domain
    EXPECT_EQ(dao->rows.size(), 5); // and not stored

    m_clock->advanceBy(9999);
    coroutines::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(logLines().filter(QStringLiteral("Resending count")).size(), 1);
    m_clock->advanceBy(1);
    ASSERT_TRUE(coroutines::processEventsUntil(
        [&] { return logLines().filter(QStringLiteral("Resending count")).size() == 2 && dao->saves >= 6; }));
    coroutines::processEventsUntil([] { return false; }, 100);
}

TEST_F(AnalyticsManagerImplTest, EmptyQueueAtStartUpSendsNoDepthEvent)
{
    drive(manager->execute());
    ASSERT_TRUE(coroutines::processEventsUntil(
        [&] { return logLines().contains(QStringLiteral("Resending: Resending count: 0")); }));
    EXPECT_EQ(posts(kT1).size() + posts(kT2).size(), 0);
}

} // namespace
} // namespace tanvex::common::tracking
