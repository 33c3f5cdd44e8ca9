/*
 * Runs the loader through a real HttpClient against a local plain-HTTP server, with the country
 * setting held in memory. One server serves the whole suite; SetUp clears it and builds a fresh
 * client, entry and loader, and a test may call make again for another stored code or service
 * address. Tests script replies, drive a lookup, then compare its result with the paths the server
 * recorded, which shows how many attempts were made. Time is virtual, so a time limit passes only
 * when a test advances the clock.
 */
#include "common/core/network/ip/IpDataLoaderImpl.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "common/core/network/ip/tests/FakeIpCountryEntry.h"
#include "common/core/utils/json/Json.h"
#include "tests/support/https_test_server/HttpsTestServer.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using coroutines::CoroutineScope;
using testing::FakeIpCountryEntry;
using tests::drive;
using tests::HttpsTestServer;
using Reply = HttpsTestServer::Reply;

class IpDataLoaderImplTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new HttpsTestServer({{.name = QStringLiteral("ip"), .tls = false}}, tests::pkiDirectory());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // The server outlives each test, so replies and recorded requests from the previous one
        // must go first.
        server->clear();
        make();
    }
    // The body runs before the members are destroyed, so the scope's work is cancelled while the
    // entry and loader still exist.
    ~IpDataLoaderImplTest() override { scope.cancel(); }

    void make(std::optional<QString> stored = std::nullopt, IpServiceAddress service = {})
    {
        // Only the default host is swapped for the test server's host and port. Any other host
        // stays as given, which lets a test pass in an unusable one.
        if (service.host == u"ip-api.com") {
            service.host = server->url(QStringLiteral("ip")).authority();
        }
        HttpClientConfig config;
        // The retry test advances the clock by this same 7000.
        config.timeouts = {7000, 7000, 7000};
        config.jsonContentTypes = {"application/json", "text/plain"};
        api = std::make_shared<HttpClient>(config);
        entry = std::make_shared<FakeIpCountryEntry>(std::move(stored));
        loader = std::make_unique<IpDataLoaderImpl>(api, entry, service, scope);
    }

    static Reply json(const char* body) { return Reply{.body = body}; }
    static QStringList paths()
    {
        QStringList out;
        for (const auto& r : server->requests(QStringLiteral("ip"))) {
            out << r[QStringLiteral("path")].toString();
        }
        return out;
    }

    // Declared first, so the virtual clock is in place before the scope and client are made and is
    // removed after they are gone.
    coroutines::ScopedVirtualClock vclock;
    CoroutineScope scope = CoroutineScope::create(true);
    std::shared_ptr<HttpClient> api;
    std::shared_ptr<FakeIpCountryEntry> entry;
    std::unique_ptr<IpDataLoaderImpl> loader;
    static inline HttpsTestServer* server = nullptr;
};

struct MemberCase {
    const char* name;
    const char* text;
    // No value means that the extraction must fail.
    std::optional<const char*> value;
};

void PrintTo(const MemberCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.text, os);
}

class ExtractMember : public ::testing::TestWithParam<MemberCase> {};

TEST_P(ExtractMember, ReadsPrimitivesAsText)
{
    const auto& c = GetParam();
    const Result<QString> r = extractMember(QString::fromUtf8(c.text), QStringLiteral("query"));
    if (c.value) {
        ASSERT_TRUE(r.has_value()) << c.text;
        EXPECT_EQ(*r, QString::fromUtf8(*c.value));
    } else {
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error().message, QStringLiteral("No such field: query"));
    }
}

// The number case pins down that the source text survives: 1.50 must not become 1.5. The last five
// rows cover a missing member, both container kinds, a root that is not an object, and text that
// is not JSON.
INSTANTIATE_TEST_SUITE_P(Table, ExtractMember,
                         ::testing::Values(MemberCase{"string", R"({"query":"203.0.113.7"})", "203.0.113.7"},
                                           MemberCase{"number_text_kept", R"({"query":1.50})", "1.50"},
                                           MemberCase{"boolean", R"({"query":true})", "true"},
                                           MemberCase{"null", R"({"query":null})", "null"},
                                           MemberCase{"missing", R"({"status":"fail"})", std::nullopt},
                                           MemberCase{"object", R"({"query":{"a":1}})", std::nullopt},
                                           MemberCase{"array", R"({"query":[1]})", std::nullopt},
                                           MemberCase{"not_an_object", R"(["query"])", std::nullopt},
                                           MemberCase{"not_json", "<html>", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IpDataLoaderImplTest, IpReadsTheQueryMember)
{
    server->script(QStringLiteral("ip"), {json(R"({"query":"203.0.113.7"})")});
    EXPECT_EQ(drive(loader->ip()), std::optional<QString>(QStringLiteral("203.0.113.7")));
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/json/?fields=query")}));
}

TEST_F(IpDataLoaderImplTest, ThreeUnusableRepliesGiveNone)
{
    // One reply for each attempt, each valid JSON: the member is absent, then an object, then an
    // array.
    server->script(QStringLiteral("ip"),
                   {json(R"({"status":"fail"})"), json(R"({"query":{}})"), json(R"({"query":[]})")});
    EXPECT_EQ(drive(loader->ip()), std::nullopt);
    EXPECT_EQ(paths().size(), 3);
}

TEST_F(IpDataLoaderImplTest, StatusIsNotExamined)
{
    server->script(QStringLiteral("ip"), {Reply{.status = 500, .body = R"({"query":"198.51.100.1"})"}});
    EXPECT_EQ(drive(loader->ip()), std::optional<QString>(QStringLiteral("198.51.100.1")));
}

TEST_F(IpDataLoaderImplTest, TimedOutFirstAttemptIsRetried)
{
    server->script(QStringLiteral("ip"), {Reply::hang(), json(R"({"query":"198.51.100.2"})")});
    auto waiter = CoroutineScope::create(false);
    auto result = waiter.async(loader->ip());
    // The clock may move only once the first request has reached the server; advanced earlier, it
    // could pass before the request's time limit had started.
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return paths().size() == 1; }));
    vclock->advanceBy(7000);
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return result.isCompleted(); }));
    EXPECT_EQ(drive(result.await()), std::optional<QString>(QStringLiteral("198.51.100.2")));
    EXPECT_EQ(paths().size(), 2);
}

TEST_F(IpDataLoaderImplTest, OversizedAnswerIsNotRead)
{
    // The filler alone is 65536 bytes, and the 12 bytes around it make 65548, just over the limit.
    // The JSON is otherwise well formed with a text member, so the size is the only reason to
    // refuse it.
    const QByteArray huge = R"({"query":")" + QByteArray(kMaxIpAnswerBytes, 'x') + R"("})";
    server->script(QStringLiteral("ip"), {Reply{.body = huge}, Reply{.body = huge}, Reply{.body = huge}});
    EXPECT_EQ(drive(loader->ip()), std::nullopt);
}

TEST_F(IpDataLoaderImplTest, FetchCountryStoresTheCode)
{
    EXPECT_EQ(loader->countryCode(), QString());
    server->script(QStringLiteral("ip"), {json(R"({"countryCode":"DE"})")});

    drive(loader->fetchCountry());

    // The code is checked in the setting first and then in the loader, which sees it only through
    // the setting's flow.
    EXPECT_EQ(entry->stored.value(), std::optional<QString>(QStringLiteral("DE")));
    EXPECT_EQ(loader->countryCode(), QStringLiteral("DE"));
    EXPECT_EQ(loader->countryCodeFlow().value(), QStringLiteral("DE"));
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/json/?fields=countryCode")}));
}

TEST_F(IpDataLoaderImplTest, FailedFetchKeepsTheStoredCode)
{
    // Replaces the loader from SetUp with one whose setting already holds a code.
    make(QStringLiteral("FR"));
    EXPECT_EQ(loader->countryCode(), QStringLiteral("FR"));
    server->setDefault(QStringLiteral("ip"), json(R"({"status":"fail"})"));

    drive(loader->fetchCountry());

    // The count shows that the setting was left alone, which comparing values could not tell from
    // writing "FR" again.
    EXPECT_EQ(entry->writes, 0);
    EXPECT_EQ(loader->countryCode(), QStringLiteral("FR"));
    EXPECT_EQ(paths().size(), 3);
}

TEST_F(IpDataLoaderImplTest, InitializedOnceAFetchEnded)
{
    auto waiter = CoroutineScope::create(false);
    auto initialized = waiter.async(loader->awaitInitialization());
    EXPECT_FALSE(initialized.isCompleted());
    // The body fails the lookup, not the 404, because it is not JSON. Even so, the fetch has ended
    // and the waiter must be released.
    server->setDefault(QStringLiteral("ip"), Reply{.status = 404, .body = "none"});
    drive(loader->fetchCountry());
    EXPECT_TRUE(initialized.isCompleted());
}

TEST_F(IpDataLoaderImplTest, IpInfoReturnsTheWholeObject)
{
    server->script(QStringLiteral("ip"),
                   {json(R"({"query":"203.0.113.7","countryCode":"DE","lat":52.52,"extra":{"a":[1]}})")});

    const auto info = drive(loader->ipInfo());

    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(json::write(*info),
              QByteArray(R"({"query":"203.0.113.7","countryCode":"DE","lat":52.52,"extra":{"a":[1]}})"));
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/json")}));
}

TEST_F(IpDataLoaderImplTest, IpInfoOfAnythingButAJsonObjectIsNone)
{
    // Each call takes one reply. The second body is a valid object and is refused for its
    // text/html type, which is not among the client's JSON types.
    server->script(QStringLiteral("ip"),
                   {json("[1,2]"), Reply{.contentType = QStringLiteral("text/html"), .body = "{}"}, json("oops{")});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drive(loader->ipInfo()), std::nullopt);
    }
    EXPECT_EQ(paths().size(), 3); // no retry
}

TEST_F(IpDataLoaderImplTest, CancelledLookupEndsWithTheCancellation)
{
    server->setDefault(QStringLiteral("ip"), Reply::hang());
    auto waiter = CoroutineScope::create(false);
    auto ip = waiter.async(loader->ip());
    auto info = waiter.async(loader->ipInfo());
    // Both requests must be hanging at the server before the cancel, so that it hits lookups
    // already under way.
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return paths().size() == 2; }));
    ip.cancel();
    info.cancel();
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return ip.isCompleted() && info.isCompleted(); }));
    EXPECT_THROW(drive(ip.await()), coroutines::CancelledError);
    EXPECT_THROW(drive(info.await()), coroutines::CancelledError);
    // Still two: the cancelled ip lookup did not go on to its second source.
    EXPECT_EQ(paths().size(), 2);
}

TEST_F(IpDataLoaderImplTest, UnusableServiceSettingSendsNothing)
{
    // In turn: a scheme other than http or https, an empty host, and a host that carries user
    // info.
    for (const IpServiceAddress& bad : {IpServiceAddress{QStringLiteral("file"), QStringLiteral("x")},
                                        IpServiceAddress{QStringLiteral("http"), QString()},
                                        IpServiceAddress{QStringLiteral("http"), QStringLiteral("user:pw@host")}}) {
        make(std::nullopt, bad);
        EXPECT_EQ(drive(loader->ip()), std::nullopt);
        EXPECT_EQ(drive(loader->ipInfo()), std::nullopt);
    }
    EXPECT_TRUE(paths().isEmpty());
}

} // namespace
} // namespace tanvex::common::network
