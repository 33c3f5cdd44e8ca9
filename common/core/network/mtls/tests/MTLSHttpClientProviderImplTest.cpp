/*
 * Sends real HTTPS requests to a local test server to check what a client from
 * MTLSHttpClientProviderImpl presents and which servers it accepts. One server serves a whole
 * suite, while each test gets a cleared request log and its own bundle directory, which must be in
 * its final state before the client is built. mtlsClient() joins bundle, challenge handler and
 * provider, and collects the log in lines. The tests judge a request from both ends: the status or
 * error on the client side and the requests recorded by the server. A plain HttpClient acts as the
 * control in two tests.
 */
#include "common/core/network/mtls/MTLSHttpClientProviderImpl.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "tests/support/https_test_server/TrustedHttpsTestServer.h"
#include "tests/support/CaseText.h"

#include <QFile>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using tests::drive;
using tests::driveError;
using tests::HttpsTestServer;
using tests::TrustedHttpsTestServer;

// Listeners: "mtls" demands a client certificate; "optional" accepts one; "other" has a
// certificate from an unrelated CA that the stand-in system store trusts; "wrong_host" is signed
// by the bundle CA for another host name.
class MTLSHttpClientProviderImplTest : public ::testing::Test {
protected:
    // gtest calls this for this fixture and again for MissingBundleFile, which inherits it and
    // shares the static pointer. The two suites run one after the other, so each builds its server
    // after the previous one was released.
    static void SetUpTestSuite()
    {
        // The system store stand-in trusts both the bundle CA and the unrelated one.
        server =
            new TrustedHttpsTestServer({{.name = QStringLiteral("mtls"), .clientCert = QStringLiteral("required")},
                                        {.name = QStringLiteral("optional"), .clientCert = QStringLiteral("optional")},
                                        {.name = QStringLiteral("other"),
                                         .cert = QStringLiteral("other_server"),
                                         .clientCert = QStringLiteral("optional")},
                                        {.name = QStringLiteral("wrong_host"), .cert = QStringLiteral("wrong_host")}},
                                       tests::pkiDirectory(),
                                       {QStringLiteral("ca_cert"), QStringLiteral("other_ca_cert")});
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // Each test starts from a complete bundle: two authority files and the client identity. Tests
    // about a missing file take it away again with remove().
    void SetUp() override
    {
        server->clear();
        copy("ca_cert", "root_ca.crt");
        copy("ca_bundle", "ca_bundle.crt");
        copy("client_identity", "client-app.pfx");
    }

    // Maps a key of the test PKI to the file name the bundle uses. QFile::copy does not overwrite,
    // which suffices here because gtest makes a new fixture, and so a new temporary directory, for
    // each test.
    void copy(const char* key, const char* name)
    {
        QFile::copy(server->pkiPath(QLatin1StringView(key)), m_bundle.path() + u'/' + QLatin1StringView(name));
    }
    void remove(const char* name) { QFile::remove(m_bundle.path() + u'/' + QLatin1StringView(name)); }

    std::shared_ptr<HttpClient> mtlsClient()
    {
        // The log callback holds this, so the handler and the client using it must not outlive the
        // fixture; the tests keep the client in a local variable.
        auto native = std::make_shared<MtlsChallengeHandler>(MtlsBundle{m_bundle.path(), server->passphrase()},
                                                             [this](const QString& line) { lines << line; });
        // The provider is gone when this function returns, so the returned client has to work
        // without it.
        MTLSHttpClientProviderImpl provider(native);
        return provider.get([](HttpClientConfig& c) { c.timeouts = {7000, 7000, 7000}; });
    }

    static HttpRequest get(const QString& listener)
    {
        return HttpRequest::get(QUrl(server->baseUrl(listener) + QStringLiteral("/rest/x")));
    }

    // Looks at the first recorded request only. The marker text keeps "nothing arrived" apart from
    // an empty string, which means that a request arrived without a client certificate.
    QString clientCertSeenBy(const QString& listener)
    {
        const auto seen = server->requests(listener);
        return seen.isEmpty() ? QStringLiteral("<no request>") : seen[0][QStringLiteral("client_cert")].toString();
    }

    coroutines::ScopedVirtualClock vclock;
    QTemporaryDir m_bundle;
    QStringList lines;
    static inline TrustedHttpsTestServer* server = nullptr;
};

TEST_F(MTLSHttpClientProviderImplTest, MtlsClientPresentsTheBundleIdentity)
{
    auto client = mtlsClient();

    const HttpResponse r = drive(client->send(get(QStringLiteral("mtls"))));

    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(clientCertSeenBy(QStringLiteral("mtls")), QStringLiteral("tanvex-test-client"));
    // Creation is logged before any challenge, so this must be the very first line.
    EXPECT_EQ(lines.first(), QStringLiteral("[MTLS] Creating mTLS HttpClient"));
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] Auth challenge from host=127.0.0.1 method=ServerTrust")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] Auth challenge from host=127.0.0.1 method=ClientCertificate")));
    // Two anchors, because both authority files are in the bundle.
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] Server trust pinned with 2 anchor(s)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] Server trust verified against bundled CA for host=127.0.0.1")));
}

// The control for the test above: without the provider no certificate is sent, and the listener
// that demands one refuses the connection. The success above is therefore due to the bundle
// identity.
TEST_F(MTLSHttpClientProviderImplTest, PlainClientPresentsNoCertificate)
{
    HttpClient plain(HttpClientConfig{});

    EXPECT_EQ(drive(plain.send(get(QStringLiteral("optional")))).status, 200);
    EXPECT_EQ(clientCertSeenBy(QStringLiteral("optional")), QString());
    EXPECT_EQ(driveError(plain.send(get(QStringLiteral("mtls")))).kind, ErrorKind::Network);
}

// The plain request has to succeed first. It proves that the system store accepts this server, so
// the later refusal can only come from pinning to the bundle authorities.
TEST_F(MTLSHttpClientProviderImplTest, ServerOutsideTheBundleCaIsRefusedEvenWhenTheSystemTrustsIt)
{
    HttpClient plain(HttpClientConfig{});
    ASSERT_EQ(drive(plain.send(get(QStringLiteral("other")))).status, 200); // the system store trusts it
    // Forgets the plain request, which would otherwise make the count below 1 instead of 0.
    server->clear();
    auto client = mtlsClient();

    const Error e = driveError(client->send(get(QStringLiteral("other"))));

    EXPECT_EQ(e.kind, ErrorKind::Network);
    EXPECT_EQ(server->requests(QStringLiteral("other")).size(), 0);
    // Only the start of the line is compared, as the reason after the colon is not part of what is
    // checked.
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("[MTLS] ERROR: server trust evaluation failed for host=127.0.0.1: "));
    });
    EXPECT_TRUE(logged) << lines.join(u'\n').toStdString();
}

// The certificate does chain to the bundle CA, so the host name is the only ground for refusal. No
// recorded request means the client stopped before sending anything over HTTP.
TEST_F(MTLSHttpClientProviderImplTest, HostNameIsChecked)
{
    auto client = mtlsClient();

    const Error e = driveError(client->send(get(QStringLiteral("wrong_host"))));

    EXPECT_EQ(e.kind, ErrorKind::Network);
    EXPECT_EQ(server->requests(QStringLiteral("wrong_host")).size(), 0);
}

struct MissingCase {
    // Becomes part of the gtest test name, which allows only letters, digits and underscores; a
    // file name with a dot or hyphen would not do.
    const char* name;
    std::vector<const char*> removed;
    const char* message;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of MissingCase.
// It makes failure output show the removed files instead of raw bytes.
void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << "without";
    for (const char* file : c.removed)
        *os << " " << file;
}

class MissingBundleFile : public MTLSHttpClientProviderImplTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingBundleFile, FailsClearlyAndSendsNothing)
{
    for (const char* f : GetParam().removed) {
        remove(f);
    }
    auto client = mtlsClient();

    // The "optional" listener would also serve a client without a certificate, so a client that
    // carried on without its identity would get an answer here and fail the test.
    const Error e = driveError(client->send(get(QStringLiteral("optional"))));

    // Missing bundle files are reported as Crypto, whereas a refused server is reported as
    // Network.
    EXPECT_EQ(e.kind, ErrorKind::Crypto);
    EXPECT_EQ(e.message, QString::fromLatin1(GetParam().message));
    EXPECT_EQ(server->requests(QStringLiteral("optional")).size(), 0);
    EXPECT_EQ(server->handshakeFailures(QStringLiteral("optional")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingBundleFile,
    ::testing::Values(
        MissingCase{"identity", {"client-app.pfx"}, "Mutual TLS refused: the client identity could not be loaded"},
        MissingCase{"authorities",
                    {"root_ca.crt", "ca_bundle.crt"},
                    "Mutual TLS refused: no bundled certificate authority could be loaded"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MTLSHttpClientProviderImplTest, OneAuthorityFileIsEnough)
{
    remove("ca_bundle.crt");
    auto client = mtlsClient();

    EXPECT_EQ(drive(client->send(get(QStringLiteral("mtls")))).status, 200);
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] WARNING: ca_bundle.crt not found in bundle")));
}

TEST_F(MTLSHttpClientProviderImplTest, EveryGetBuildsANewClient)
{
    auto native = std::make_shared<MtlsChallengeHandler>(MtlsBundle{m_bundle.path(), server->passphrase()},
                                                         [this](const QString& line) { lines << line; });
    MTLSHttpClientProviderImpl provider(native);
    bool blockRan = false;

    auto a = provider.get([&](HttpClientConfig& c) {
        blockRan = true;
        EXPECT_TRUE(static_cast<bool>(c.tls.configure)); // the block runs after the TLS set-up
        c.timeouts.requestMs = 1234;
    });
    auto b = provider.get({});

    EXPECT_TRUE(blockRan);
    // Both pointers are still held, so equal addresses could not come from reused memory.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->config().timeouts.requestMs, 1234);
    // The second client has no block; 0 here shows that the 1234 set for the first one did not
    // leak through the shared provider or handler.
    EXPECT_EQ(b->config().timeouts.requestMs, 0);
    EXPECT_EQ(lines.count(QStringLiteral("[MTLS] Creating mTLS HttpClient")), 2);
}

} // namespace
} // namespace tanvex::common::network
