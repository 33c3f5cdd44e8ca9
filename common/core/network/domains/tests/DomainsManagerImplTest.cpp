#include "common/core/network/domains/DomainsManagerImpl.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/network/domains/tests/FakeApiDomainsSource.h"
#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "common/core/network/mtls/MTLSHttpClientProviderImpl.h"
#include "common/core/utils/UuidUtils.h"
#include "tests/support/https_test_server/TrustedHttpsTestServer.h"
#include "tests/support/CaseText.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using coroutines::CoroutineScope;
using coroutines::Task;
using testing::FakeApiDomainsSource;
using tests::drive;
using tests::driveError;
using tests::HttpsTestServer;
using tests::TrustedHttpsTestServer;
using Reply = HttpsTestServer::Reply;

Task<void> sleepFor(qint64 ms)
{
    co_await coroutines::delay(ms);
}

struct Attempt {
    HttpClient* client;
    QString url;
};

class DomainsManagerImplTest : public ::testing::Test {
protected:
    void make(QStringList mtls, QStringList plain)
    {
        source = std::make_shared<FakeApiDomainsSource>(std::move(mtls), std::move(plain));
        manager =
            std::make_unique<DomainsManagerImpl>(source, identity, mtlsMetric, mtlsNoMetric, regular, regularNoMetric);
    }

    // A block that records its attempt and fails for the addresses in `failing`.
    auto recording(QStringList failing = {})
    {
        return [this, failing](HttpClient& client, QString url) -> Task<QString> {
            attempts.append({&client, url});
            for (const QString& f : failing) {
                if (url.startsWith(f)) {
                    throw ErrorException(Error(ErrorKind::Network, QStringLiteral("failed ") + f));
                }
            }
            co_return url;
        };
    }

    // The preview identity's API app title is "tanvex"; a deployment's is "default".
    std::shared_ptr<const utils::AppIdentity> identity = utils::AppIdentityPreview::instance();
    std::shared_ptr<HttpClient> mtlsMetric = std::make_shared<HttpClient>(HttpClientConfig{});
    std::shared_ptr<HttpClient> mtlsNoMetric = std::make_shared<HttpClient>(HttpClientConfig{});
    std::shared_ptr<HttpClient> regular = std::make_shared<HttpClient>(HttpClientConfig{});
    std::shared_ptr<HttpClient> regularNoMetric = std::make_shared<HttpClient>(HttpClientConfig{});
    std::shared_ptr<FakeApiDomainsSource> source;
    std::unique_ptr<DomainsManagerImpl> manager;
    QList<Attempt> attempts;
};

TEST_F(DomainsManagerImplTest, DomainsAreMutualTlsFirstInConfiguredOrder)
{
    make({QStringLiteral("https://m1"), QStringLiteral("https://m2")},
         {QStringLiteral("https://p1"), QStringLiteral("https://m1")});
    const QList<DomainModel> domains = drive(manager->getDomains());
    EXPECT_EQ(domains, QList<DomainModel>({{QStringLiteral("https://m1"), true},
                                           {QStringLiteral("https://m2"), true},
                                           {QStringLiteral("https://p1"), false},
                                           {QStringLiteral("https://m1"), false}}));
    EXPECT_EQ(domains[0].toString(), QStringLiteral("DomainModel(url=https://m1, useMtls=true)"));
}

TEST_F(DomainsManagerImplTest, FirstNormalReturnEndsTheRotation)
{
    make({QStringLiteral("https://m1"), QStringLiteral("https://m2")}, {QStringLiteral("https://p1")});
    const QString result =
        drive(manager->executeOnDomains(std::nullopt, true, recording({QStringLiteral("https://m1")})));
    EXPECT_EQ(result, QStringLiteral("https://m2?appTitle=tanvex"));
    ASSERT_EQ(attempts.size(), 2);
    EXPECT_EQ(attempts[0].url, QStringLiteral("https://m1?appTitle=tanvex"));
}

TEST_F(DomainsManagerImplTest, ClientFollowsTheMetricSwitchAndTheDomain)
{
    make({QStringLiteral("https://m1")}, {QStringLiteral("https://p1")});
    for (const bool sendMetric : {true, false}) {
        attempts.clear();
        (void)driveError(
            manager->executeOnDomains(std::nullopt, sendMetric,
                                      recording({QStringLiteral("https://m1"), QStringLiteral("https://p1")})));
        ASSERT_EQ(attempts.size(), 2);
        EXPECT_EQ(attempts[0].client, sendMetric ? mtlsMetric.get() : mtlsNoMetric.get());
        EXPECT_EQ(attempts[1].client, sendMetric ? regular.get() : regularNoMetric.get());
    }
}

TEST_F(DomainsManagerImplTest, TheLastDomainsErrorSurfaces)
{
    make({QStringLiteral("https://m1"), QStringLiteral("https://m2")}, {QStringLiteral("https://p1")});
    const Error e =
        driveError(manager->executeOnDomains(QStringLiteral("rest"), false,
                                             recording({QStringLiteral("https://m1"), QStringLiteral("https://m2"),
                                                        QStringLiteral("https://p1")})));
    EXPECT_EQ(e.message, QStringLiteral("failed https://p1"));
    EXPECT_EQ(attempts.size(), 3);
}

TEST_F(DomainsManagerImplTest, EmptyListFailsBeforeAnyRequest)
{
    make({}, {});
    const Error e = driveError(manager->executeOnDomains(QStringLiteral("rest"), true, recording()));
    EXPECT_EQ(e.message, QStringLiteral("No API domains available"));
    EXPECT_TRUE(attempts.isEmpty());
}

TEST_F(DomainsManagerImplTest, ReturningAnErrorValueEndsTheRotation)
{
    make({QStringLiteral("https://m1")}, {QStringLiteral("https://p1")});
    int calls = 0;
    const Result<int> r =
        drive(manager->executeOnDomains(std::nullopt, false, [&](HttpClient&, QString) -> Task<Result<int>> {
            ++calls;
            co_return failure(ErrorKind::Api, QStringLiteral("refused"));
        }));
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(calls, 1);
}

TEST_F(DomainsManagerImplTest, MalformedDomainFailsOnlyItsAttempt)
{
    make({QStringLiteral("not a url"), QStringLiteral("https://m2")}, {QStringLiteral("::bad")});
    EXPECT_EQ(drive(manager->executeOnDomains(std::nullopt, false, recording())),
              QStringLiteral("https://m2?appTitle=tanvex"));
    make({}, {QStringLiteral("::bad")});
    EXPECT_EQ(driveError(manager->executeOnDomains(std::nullopt, false, recording())).kind, ErrorKind::InvalidArgument);
}

TEST_F(DomainsManagerImplTest, BlocksOwnTimeLimitMovesOnButTheCallersCancellationStops)
{
    coroutines::ScopedVirtualClock vclock;
    make({QStringLiteral("https://m1")}, {QStringLiteral("https://p1")});
    auto slowFirst = [this](HttpClient& client, QString url) -> Task<QString> {
        attempts.append({&client, url});
        if (url.startsWith(u"https://m1")) {
            co_await coroutines::withTimeoutOrThrow(100, sleepFor(1000));
        }
        co_return url;
    };
    auto scope = CoroutineScope::create(false);
    auto moved = scope.async(manager->executeOnDomains(std::nullopt, false, slowFirst));
    vclock->advanceBy(100);
    ASSERT_TRUE(moved.isCompleted());
    EXPECT_EQ(drive(moved.await()), QStringLiteral("https://p1?appTitle=tanvex"));

    attempts.clear();
    auto hanging = [this](HttpClient& client, QString url) -> Task<QString> {
        attempts.append({&client, url});
        co_await coroutines::delay(1000);
        co_return url;
    };
    auto cancelled = scope.async(manager->executeOnDomains(std::nullopt, false, hanging));
    cancelled.cancel();
    ASSERT_TRUE(cancelled.isCompleted());
    EXPECT_THROW(drive(cancelled.await()), coroutines::CancelledError);
    EXPECT_EQ(attempts.size(), 1);
}

struct UrlCase {
    const char* name;
    const char* domain;
    std::optional<const char*> path;
    const char* expected;
};

void PrintTo(const UrlCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.domain, os);
    *os << " + ";
    if (c.path)
        ::tanvex::test::printText(*c.path, os);
    else
        *os << "no path";
}

class PrepareDomainUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(PrepareDomainUrl, JoinsWithExactlyOneSlashAndAddsAppTitleLast)
{
    const auto& c = GetParam();
    const std::optional<QString> path = c.path ? std::optional<QString>(QString::fromUtf8(*c.path)) : std::nullopt;
    EXPECT_EQ(prepareDomainUrl(QString::fromUtf8(c.domain), path, QStringLiteral("default")),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrepareDomainUrl,
    ::testing::Values(UrlCase{"no_path", "https://api.example", std::nullopt, "https://api.example?appTitle=default"},
                      UrlCase{"trailing_slash_and_path", "https://api.example/", "rest/auth_v2/signIn",
                              "https://api.example/rest/auth_v2/signIn?appTitle=default"},
                      UrlCase{"both_slashes", "https://api.example/", "/rest/auth_v2",
                              "https://api.example/rest/auth_v2?appTitle=default"},
                      UrlCase{"base_path_kept", "https://api.example/api", "rest/x",
                              "https://api.example/api/rest/x?appTitle=default"},
                      UrlCase{"segments_encoded", "https://api.example", "rest/a b/c?d",
                              "https://api.example/rest/a%20b/c%3Fd?appTitle=default"},
                      UrlCase{"existing_query_first", "https://api.example/p?x=1&y=2", "rest",
                              "https://api.example/p/rest?x=1&y=2&appTitle=default"},
                      UrlCase{"port_kept", "https://127.0.0.1:8443", "rest/vpn/serverListZip",
                              "https://127.0.0.1:8443/rest/vpn/serverListZip?appTitle=default"}),
    [](const auto& info) { return std::string(info.param.name); });

// The label is upper-case hexadecimal; the URL parser writes host names in lower case (they
// are case-insensitive), so the address shows it in lower case.
TEST(DomainWildcards, ReplacedByOneFreshLabelOfOneTo29HexDigits)
{
    const QRegularExpression label(QStringLiteral("^([0-9A-F]{1,29})\\.api\\.example$"));
    EXPECT_TRUE(label.match(utils::replaceWildcards(QStringLiteral("<*>.api.example"))).hasMatch());
    const QRegularExpression shape(
        QStringLiteral("^https://([0-9a-f]{1,29})\\.api\\.example/rest\\?appTitle=default$"));
    QSet<QString> labels;
    QSet<qsizetype> lengths;
    for (int i = 0; i < 400; ++i) {
        const QString url = prepareDomainUrl(QStringLiteral("https://<*>.api.example"), QStringLiteral("rest"),
                                             QStringLiteral("default"));
        const auto m = shape.match(url);
        ASSERT_TRUE(m.hasMatch()) << url.toStdString();
        labels.insert(m.captured(1));
        lengths.insert(m.captured(1).size());
    }
    EXPECT_GT(labels.size(), 300);
    EXPECT_TRUE(lengths.contains(1) || lengths.contains(2));
    EXPECT_TRUE(lengths.contains(29) || lengths.contains(28));
}

// The rotation against real servers: a mutual-TLS domain, a refused port and a plain one.
class DomainsOverSocketsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new TrustedHttpsTestServer({{.name = QStringLiteral("m"), .clientCert = QStringLiteral("required")},
                                             {.name = QStringLiteral("p")}},
                                            tests::pkiDirectory());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        server->clear();
        for (const auto& [key, name] :
             {std::pair{"ca_cert", "root_ca.crt"}, std::pair{"client_identity", "client-app.pfx"}}) {
            QFile::copy(server->pkiPath(QLatin1StringView(key)), bundle.path() + u'/' + QLatin1StringView(name));
        }
        auto native = std::make_shared<MtlsChallengeHandler>(MtlsBundle{bundle.path(), server->passphrase()},
                                                             [](const QString&) {});
        MTLSHttpClientProviderImpl provider(native);
        auto mtls = provider.get({});
        auto plain = std::make_shared<HttpClient>(HttpClientConfig{});
        QTcpServer s;
        s.listen(QHostAddress::LocalHost);
        refused = QStringLiteral("https://127.0.0.1:%1").arg(s.serverPort());
        source = std::make_shared<FakeApiDomainsSource>(QStringList{refused, server->baseUrl(QStringLiteral("m"))},
                                                        QStringList{server->baseUrl(QStringLiteral("p"))});
        manager = std::make_unique<DomainsManagerImpl>(source, utils::AppIdentityPreview::instance(), mtls, mtls, plain,
                                                       plain);
    }

    // Throws on a status outside 200..299, as the back-end callers do.
    static Task<QByteArray> getOrThrow(HttpClient& client, QString url)
    {
        const HttpResponse r = co_await client.send(HttpRequest::get(QUrl(url)));
        if (!r.isSuccess()) {
            throw ErrorException(Error(ErrorKind::Http, QStringLiteral("http error: %1").arg(r.status), r.status));
        }
        co_return r.body;
    }

    static inline TrustedHttpsTestServer* server = nullptr;
    QTemporaryDir bundle;
    QString refused;
    std::shared_ptr<FakeApiDomainsSource> source;
    std::unique_ptr<DomainsManagerImpl> manager;
};

TEST_F(DomainsOverSocketsTest, MovesOnAfterTransportErrorsAndThrowsAndStopsAtTheFirstReturn)
{
    server->script(QStringLiteral("m"), {Reply{.status = 500}});
    server->script(QStringLiteral("p"), {Reply{.body = "served"}});

    const QByteArray body = drive(manager->executeOnDomains(QStringLiteral("rest/x"), false, &getOrThrow));

    EXPECT_EQ(body, "served");
    const auto m = server->requests(QStringLiteral("m"));
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0][QStringLiteral("client_cert")].toString(), QStringLiteral("tanvex-test-client"));
    const auto p = server->requests(QStringLiteral("p"));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][QStringLiteral("path")].toString(), QStringLiteral("/rest/x?appTitle=tanvex"));
}

TEST_F(DomainsOverSocketsTest, LastDomainsErrorReachesTheCaller)
{
    server->script(QStringLiteral("m"), {Reply{.status = 500}});
    server->script(QStringLiteral("p"), {Reply{.status = 503}});

    const Error e = driveError(manager->executeOnDomains(QStringLiteral("rest/x"), true, &getOrThrow));

    EXPECT_EQ(e.message, QStringLiteral("http error: 503"));
}

} // namespace
} // namespace tanvex::common::network
