/*
 * Tests MtlsClientIdentity against a fake service, both through real TLS requests and through
 * direct authentication challenges. Each test fills a temporary bundle folder with PKI files,
 * builds an identity over it and then checks the result together with the log lines it wrote. The
 * files must be in place before the identity first loads them. The service is shared by the tests
 * of a suite and reset before each one, while the bundle and the lines are new for every test.
 */
#include "shell/MtlsClientIdentity.h"

#include "FakeService.h"

#include "common/core/coroutines/TestDriver.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QSslError>

using namespace tanvex::shell;

namespace {

// A file that can't be opened reads as empty, so a missing PKI file shows up in `bundle` as an
// empty copy and not as an error.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// `status` stays 0 when no HTTP response arrived, as the missing attribute converts to 0. A failed
// handshake therefore gives an error with status 0.
struct Outcome {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
};

// The suite functions run once for each test suite, so the parameterised fixtures derived from
// this one start and delete a service of their own. The static pointer holds one service at a
// time.
class MtlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new FakeService(); }
    static void TearDownTestSuite()
    {
        delete s_service;
        s_service = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_service->ready()) << "the fake service did not start";
        s_service->control("POST", QStringLiteral("/reset"));
    }

    // The other PKI files are looked up in the folder of the service's CA file.
    static QString pki(const QString& name) { return QFileInfo(s_service->text("ca_file")).dir().filePath(name); }

    // A bundle folder with the given PKI files.
    void bundle(const QStringList& files)
    {
        for (const QString& f : files) {
            // The service names the identity file's path itself; the other files are found by name
            // through `pki`.
            const QString source = f == QLatin1String("client-app.pfx") ? s_service->text("client_identity") : pki(f);
            writeFile(m_bundle.filePath(f), readFile(source));
        }
    }

    std::unique_ptr<MtlsClientIdentity> identity(QString passphrase = {})
    {
        // A null passphrase, the default, selects the service's real one; a test passes its own
        // text to make the import fail.
        if (passphrase.isNull()) {
            passphrase = s_service->text("client_identity_passphrase");
        }
        // The log callback captures the fixture, so the identity must not outlive the test.
        return std::make_unique<MtlsClientIdentity>(m_bundle.path(), passphrase,
                                                    [this](const QString& line) { lines.push_back(line); });
    }

    static Outcome get(const QString& url, const QSslConfiguration& configuration)
    {
        // A new manager for each call keeps no open connection from an earlier one, so every
        // request makes its own handshake under the given configuration.
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(url)};
        request.setSslConfiguration(configuration);
        // Shorter than the 30 s wait below, so a stalled transfer is aborted and reported as an
        // error before the wait gives up.
        request.setTransferTimeout(20000);
        QNetworkReply* reply = network.get(request);
        bool done = false;
        QObject::connect(reply, &QNetworkReply::finished, [&] { done = true; });
        EXPECT_TRUE(tanvex::common::coroutines::processEventsUntil([&] { return done; }, 30000));
        Outcome out{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()};
        delete reply;
        return out;
    }

    static QString mtlsUrl() { return s_service->firstUrl("mtls_domains") + QStringLiteral("/rest/applicationConfigs/config"); }

    // Matches by prefix, so lines that end in a file name or status number can be counted without
    // knowing that ending.
    [[nodiscard]] qsizetype count(const QString& prefix) const
    {
        return std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    }

    static FakeService* s_service;
    QTemporaryDir m_bundle;
    QStringList lines;
};

FakeService* MtlsTest::s_service = nullptr;

} // namespace

TEST_F(MtlsTest, PinnedCaAndRightHostAreAcceptedWithTheClientCertificatePresented)
{
    bundle({"root_ca.crt", "ca_bundle.crt", "client-app.pfx"});
    auto mtls = identity();
    const auto configuration = mtls->sslConfiguration(QStringLiteral("127.0.0.1"), true);
    ASSERT_TRUE(configuration.has_value());
    const Outcome outcome = get(mtlsUrl(), *configuration);
    // Only the TLS result matters here: an HTTP error such as 404 would still pass, because it
    // proves that the handshake succeeded and a response came back.
    EXPECT_NE(outcome.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_GT(outcome.status, 0);
    const QJsonArray requests = QJsonDocument::fromJson(s_service->control("GET", QStringLiteral("/requests?domain=mtls1"))).array();
    ASSERT_FALSE(requests.isEmpty());
    // The service's own record is the proof that the client certificate was sent; the client side
    // can't show that.
    EXPECT_TRUE(requests.last().toObject().value(QStringLiteral("client_cert")).toBool());
    // One line for each of the two CA files in the bundle.
    EXPECT_EQ(count(QStringLiteral("[MTLS] Added cert from ")), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] Client identity loaded successfully")));
    // The passphrase must not reach the log, in whichever line.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(s_service->text("client_identity_passphrase")));
    }
}

struct RejectionCase {
    const char* name;
    // Sent as the body of the control request that selects the certificate the server presents.
    const char* certMode;
};

void PrintTo(const RejectionCase& c, std::ostream* os)
{
    *os << c.name;
}


class MtlsRejectionTest : public MtlsTest, public ::testing::WithParamInterface<RejectionCase> {};

TEST_P(MtlsRejectionTest, TheServerIsRejected)
{
    bundle({"root_ca.crt", "ca_bundle.crt", "client-app.pfx"});
    s_service->control("POST", QStringLiteral("/domain/mtls1/cert"), GetParam().certMode);
    auto mtls = identity();
    const auto configuration = mtls->sslConfiguration(QStringLiteral("127.0.0.1"), true);
    // The configuration itself must be built, so that the rejection below comes from the handshake
    // and not from an unusable bundle.
    ASSERT_TRUE(configuration.has_value());
    const Outcome outcome = get(mtlsUrl(), *configuration);
    // Restored before the checks, so the service has its default certificate again whatever they
    // find.
    s_service->control("POST", QStringLiteral("/domain/mtls1/cert"), "default");
    EXPECT_EQ(outcome.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_EQ(outcome.status, 0);
}

// The last argument names each instance after its case, as in "TheServerIsRejected/WrongHost".
// Test names allow only letters, digits and underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(Servers, MtlsRejectionTest,
                         ::testing::Values(RejectionCase{"UnpinnedCa", "unpinned"},
                                           RejectionCase{"WrongHost", "wrong_host"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MtlsTest, OnlyTheRootCaGivesOneWarningAndStillWorks)
{
    bundle({"root_ca.crt", "client-app.pfx"});
    auto mtls = identity();
    const auto configuration = mtls->sslConfiguration(QStringLiteral("127.0.0.1"), true);
    ASSERT_TRUE(configuration.has_value());
    EXPECT_EQ(count(QStringLiteral("[MTLS] WARNING")), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] WARNING: ca_bundle.crt not found in bundle")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] Server trust pinned with 1 anchor(s)")));
    const Outcome outcome = get(mtlsUrl(), *configuration);
    EXPECT_NE(outcome.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_GT(outcome.status, 0);
}

// The outcome of the import is remembered, failure included. Three requests give one loading line
// and one import error, but three "no client identity" and three cancelling lines.
TEST_F(MtlsTest, AWrongPassphraseFailsEveryLaterRequestWithoutANewImport)
{
    bundle({"root_ca.crt", "ca_bundle.crt", "client-app.pfx"});
    auto mtls = identity(QStringLiteral("not-the-passphrase"));
    for (int i = 0; i < 3; ++i) {
        const auto configuration = mtls->sslConfiguration(QStringLiteral("127.0.0.1"), true);
        EXPECT_FALSE(configuration.has_value());
    }
    EXPECT_EQ(count(QStringLiteral("[MTLS] Loading client-app.pfx from bundle")), 1);
    EXPECT_EQ(count(QStringLiteral("[MTLS] ERROR: SecPKCS12Import failed status=")), 1);
    EXPECT_EQ(count(QStringLiteral("[MTLS] ERROR: no client identity available")), 3);
    EXPECT_EQ(count(QStringLiteral("[MTLS] ERROR: Could not load client credential — cancelling")), 3);
}

TEST_F(MtlsTest, NoAnchorFileCancelsBeforeAnyEvaluation)
{
    bundle({"client-app.pfx"});
    auto mtls = identity();
    EXPECT_FALSE(mtls->sslConfiguration(QStringLiteral("127.0.0.1"), false).has_value());
    // Starts empty, so a callback that was not run fails the comparison below. As no events are
    // processed in between, the answer must come before handleMtlsChallenge returns.
    std::optional<ChallengeDisposition> disposition;
    mtls->handleMtlsChallenge({kMethodServerTrust, QStringLiteral("127.0.0.1"),
                               QSslCertificate::fromPath(pki(QStringLiteral("server.crt")))},
                              [&](ChallengeDisposition d, const std::optional<ChallengeCredential>& c) {
                                  disposition = d;
                                  EXPECT_FALSE(c.has_value());
                              });
    EXPECT_EQ(disposition, ChallengeDisposition::CancelChallenge);
    EXPECT_EQ(lines.back(), QStringLiteral("[MTLS] ERROR: no bundled CA anchors — cancelling"));
    // A missing anchor must stop the challenge earlier, so no evaluation error may appear even
    // though a server certificate was supplied.
    EXPECT_EQ(count(QStringLiteral("[MTLS] ERROR: server trust evaluation")), 0);
}

struct ChallengeCase {
    const char* name;
    const char* method;
    const char* host;
    const char* serverCertificate; // none: no server trust
    ChallengeDisposition disposition;
    // Compared as a prefix, since evaluation errors end with a reason that the table leaves open.
    const char* lastLine;
};

void PrintTo(const ChallengeCase& c, std::ostream* os)
{
    *os << c.name;
}


class MtlsChallengeTest : public MtlsTest, public ::testing::WithParamInterface<ChallengeCase> {};

TEST_P(MtlsChallengeTest, AnswersWithTheExpectedDisposition)
{
    bundle({"root_ca.crt", "ca_bundle.crt", "client-app.pfx"});
    auto mtls = identity();
    const ChallengeCase& c = GetParam();
    AuthenticationChallenge challenge{QString::fromLatin1(c.method), QString::fromLatin1(c.host), std::nullopt};
    // Without a certificate name the trust stays nullopt, which is the "serverTrust is nil" case;
    // a list, even an empty one, would be a different input.
    if (c.serverCertificate) {
        challenge.serverTrust = QSslCertificate::fromPath(pki(QString::fromLatin1(c.serverCertificate)));
    }
    int calls = 0;
    std::optional<ChallengeDisposition> disposition;
    bool hasCredential = false;
    mtls->handleMtlsChallenge(challenge, [&](ChallengeDisposition d, const std::optional<ChallengeCredential>& cred) {
        ++calls;
        disposition = d;
        hasCredential = cred.has_value();
    });
    // Exactly one answer for each challenge: neither none nor a second one.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(disposition, c.disposition);
    // A credential comes with UseCredential and with no other disposition.
    EXPECT_EQ(hasCredential, c.disposition == ChallengeDisposition::UseCredential);
    // Decoded as UTF-8 because some expected lines contain a dash outside Latin-1.
    EXPECT_TRUE(lines.back().startsWith(QString::fromUtf8(c.lastLine))) << lines.back().toStdString();
    // `lines` collects from construction on, so this also requires that building the identity logs
    // nothing: the bundle is read only once a challenge needs it.
    EXPECT_EQ(lines.front(),
              QStringLiteral("[MTLS] Handling challenge method=%1 host=%2").arg(challenge.method, challenge.host));
}

INSTANTIATE_TEST_SUITE_P(
    Challenges, MtlsChallengeTest,
    ::testing::Values(
        ChallengeCase{"ClientCertificate", kMethodClientCertificate, "127.0.0.1", nullptr,
                      ChallengeDisposition::UseCredential, "[MTLS] Client identity loaded successfully"},
        ChallengeCase{"TrustedServer", kMethodServerTrust, "localhost", "server.crt", ChallengeDisposition::UseCredential,
                      "[MTLS] Server trust verified against bundled CA for host=localhost"},
        ChallengeCase{"TrustedServerByAddress", kMethodServerTrust, "127.0.0.1", "server.crt",
                      ChallengeDisposition::UseCredential, "[MTLS] Server trust verified against bundled CA"},
        ChallengeCase{"WrongHost", kMethodServerTrust, "127.0.0.1", "wrong_host_server.crt",
                      ChallengeDisposition::CancelChallenge,
                      "[MTLS] ERROR: server trust evaluation failed for host=127.0.0.1: "},
        ChallengeCase{"UnpinnedCa", kMethodServerTrust, "localhost", "other_server.crt",
                      ChallengeDisposition::CancelChallenge,
                      "[MTLS] ERROR: server trust evaluation failed for host=localhost: "},
        ChallengeCase{"NoServerTrust", kMethodServerTrust, "localhost", nullptr, ChallengeDisposition::CancelChallenge,
                      "[MTLS] ERROR: serverTrust is nil — cancelling"},
        ChallengeCase{"PasswordMethod", "HTTPBasic", "localhost", nullptr, ChallengeDisposition::PerformDefaultHandling,
                      "[MTLS] Unknown method=HTTPBasic — default handling"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MtlsTest, PemFilesGiveOneAnchorPerBlockAndStrictBase64)
{
    const QByteArray root = readFile(pki(QStringLiteral("root_ca.crt")));
    const QByteArray other = readFile(pki(QStringLiteral("other_ca.crt")));
    // Two certificates in one file must give two anchors, hence two "Added cert" lines with the
    // same file name.
    writeFile(m_bundle.filePath(QStringLiteral("root_ca.crt")), root + other);
    QByteArray crlf = root;
    // The same certificate with CRLF line ends is expected to be refused, so this file adds
    // nothing and the total stays 2 + 0 = 2.
    crlf.replace("\n", "\r\n");
    writeFile(m_bundle.filePath(QStringLiteral("ca_bundle.crt")), crlf);
    auto mtls = identity();
    EXPECT_EQ(mtls->pinnedAnchors().size(), 2);
    EXPECT_EQ(count(QStringLiteral("[MTLS] Added cert from root_ca.crt")), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] WARNING: ca_bundle.crt could not be parsed as DER or PEM")));

    // A block without its end marker is decoded from its whole text; DER files are read as such.
    QString block = QString::fromLatin1(root);
    block.remove(QStringLiteral("-----BEGIN CERTIFICATE-----"));
    block = block.left(block.indexOf(QStringLiteral("-----END")));
    EXPECT_TRUE(MtlsClientIdentity::decodePemCertificate(block).has_value());
    // One trailing space is enough to make decoding fail, while the line feeds inside the block
    // are accepted.
    EXPECT_FALSE(MtlsClientIdentity::decodePemCertificate(block + QStringLiteral(" ")).has_value());
    writeFile(m_bundle.filePath(QStringLiteral("ca_bundle.crt")), QSslCertificate(root).toDer());
    // Called directly, the loader reads the file again: the name that failed as CRLF text above
    // now gives one certificate from its DER bytes.
    EXPECT_EQ(mtls->loadBundleCertificates(QStringLiteral("ca_bundle"), QStringLiteral("crt")).size(), 1);
}
