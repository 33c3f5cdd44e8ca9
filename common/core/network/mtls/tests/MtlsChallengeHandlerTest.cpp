/*
 * Tests MtlsChallengeHandler and its helper functions without a network connection: files are
 * written to a temporary bundle directory, challenges are passed in directly, and the answer and
 * the log lines are compared. The shared HttpsTestServer has no listeners and only supplies
 * certificates, keys and the passphrase. A test puts its files in place first, then calls
 * handler(), then sends challenges. Many expectations rest on lines, since the log shows whether a
 * file was read again or a warning was given.
 */
#include "common/core/network/mtls/MtlsChallengeHandler.h"

#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "tests/support/https_test_server/HttpsTestServer.h"
#include "tests/support/CaseText.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using tests::HttpsTestServer;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The ASSERT inside needs a function returning void, and on failure it leaves only this helper,
// not the calling test. The file is closed on return, so code that reads it afterwards sees the
// full content.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class MtlsChallengeHandlerTest : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, including BundleCertificates, and each suite
    // releases its own server before the next starts.
    static void SetUpTestSuite() { pki = new HttpsTestServer({}, tests::pkiDirectory()); }
    static void TearDownTestSuite()
    {
        delete pki;
        pki = nullptr;
    }

    QString bundle() const { return m_dir.path(); }
    void put(const char* name, const QByteArray& data) const
    {
        writeFile(bundle() + u'/' + QLatin1StringView(name), data);
    }
    static QByteArray pem(const char* key) { return readAll(pki->pkiPath(QLatin1StringView(key))); }

    // Leaving out the argument gives a null string, which selects the right passphrase. An empty
    // but non-null string would be passed on as it is, so a test can still ask for an empty
    // passphrase.
    MtlsChallengeHandler handler(QString passphrase = {})
    {
        if (passphrase.isNull()) {
            passphrase = pki->passphrase();
        }
        // The callback appends to this fixture's lines, so the handler must not be used after the
        // test ends.
        return MtlsChallengeHandler({bundle(), passphrase}, [this](const QString& line) { lines << line; });
    }

    static inline HttpsTestServer* pki = nullptr;
    QTemporaryDir m_dir;
    QStringList lines;
};

// One form of root_ca.crt: content builds the file's bytes from two CA certificates in PEM form,
// and certificates is how many must be read from it.
struct CertFileCase {
    const char* name;
    std::function<QByteArray(const QByteArray& caPem, const QByteArray& otherPem)> content;
    // Zero also means that the "could not be parsed" warning is expected.
    qsizetype certificates;
};

void PrintTo(const CertFileCase& c, std::ostream* os)
{
    *os << c.name << ", " << c.certificates << " certificates";
}

class BundleCertificates : public MtlsChallengeHandlerTest, public ::testing::WithParamInterface<CertFileCase> {};

// Each case goes through the same reader under one file name. The table fixes how tolerant the
// reader is: text around blocks and a missing end marker are accepted, while a file with CRLF line
// ends yields nothing and is reported as unparsable.
TEST_P(BundleCertificates, AreReadAsDerOrPemBlocks)
{
    const auto& c = GetParam();
    put("root_ca.crt", c.content(pem("ca_cert"), pem("other_ca_cert")));

    const auto certs = loadBundleCertificates(bundle(), QStringLiteral("root_ca"), QStringLiteral("crt"),
                                              [this](const QString& l) { lines << l; });

    EXPECT_EQ(certs.size(), c.certificates);
    // The warning must appear exactly when nothing was read. A file with one broken and one good
    // block counts 1 and so must not log it.
    EXPECT_EQ(lines.contains(QStringLiteral("[MTLS] WARNING: root_ca.crt could not be parsed as DER or PEM")),
              c.certificates == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BundleCertificates,
    ::testing::Values(
        CertFileCase{"pem", [](const QByteArray& ca, const QByteArray&) { return ca; }, 1},
        CertFileCase{"der", [](const QByteArray& ca, const QByteArray&) { return QSslCertificate(ca).toDer(); }, 1},
        CertFileCase{"two_pem_blocks", [](const QByteArray& ca, const QByteArray& other) { return ca + other; }, 2},
        CertFileCase{"text_around_blocks",
                     [](const QByteArray& ca, const QByteArray& other) {
                         // Comments before, between and after the blocks must not hide either
                         // certificate, hence 2.
                         return "# anchors\n" + ca + "\n\n" + other + "trailer\n";
                     },
                     2},
        CertFileCase{"no_end_marker",
                     [](const QByteArray& ca, const QByteArray&) {
                         // With its end marker gone, the single block runs to the end of the file
                         // and must still be read.
                         return QByteArray(ca).replace("-----END CERTIFICATE-----", "");
                     },
                     1},
        CertFileCase{"crlf_lines",
                     [](const QByteArray& ca, const QByteArray&) { return QByteArray(ca).replace("\n", "\r\n"); }, 0},
        CertFileCase{"one_broken_block",
                     [](const QByteArray& ca, const QByteArray& other) {
                         // The asterisk is not a base64 character, so the first certificate cannot
                         // be decoded. The second must survive its broken neighbour, which gives
                         // 1.
                         return QByteArray(ca).replace("MII", "M*I") + other;
                     },
                     1},
        CertFileCase{"garbage", [](const QByteArray&, const QByteArray&) { return QByteArray("not a certificate"); },
                     0},
        CertFileCase{"not_utf8", [](const QByteArray&, const QByteArray&) { return QByteArray("\xff\xfe\x00\x01", 4); },
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MtlsChallengeHandlerTest, ServerTrustPinsWhatTheFilesHold)
{
    put("root_ca.crt", pem("ca_cert"));
    auto h = handler();

    const MtlsAnswer a =
        h.handleMtlsChallenge({QStringLiteral("api.example"), QString::fromLatin1(kMethodServerTrust)});

    EXPECT_EQ(a.disposition, MtlsDisposition::UseCredential);
    // ASSERT rather than EXPECT, because the next line indexes the list and an empty one would
    // crash the test program.
    ASSERT_EQ(a.anchors.size(), 1);
    EXPECT_EQ(a.anchors[0], QSslCertificate(pem("ca_cert")));
    // Comparing the whole list fixes the order of the steps as well as their wording. It also
    // shows that one missing authority file is only a warning as long as the other supplies an
    // anchor.
    EXPECT_EQ(lines, QStringList({QStringLiteral("[MTLS] Handling challenge method=ServerTrust host=api.example"),
                                  QStringLiteral("[MTLS] Server trust challenge for host=api.example"),
                                  QStringLiteral("[MTLS] Added cert from root_ca.crt to trusted anchors"),
                                  QStringLiteral("[MTLS] WARNING: ca_bundle.crt not found in bundle"),
                                  QStringLiteral("[MTLS] Server trust pinned with 1 anchor(s)")}));
}

// The program's log gets what the lines of many requests tell, not each request's steps: the
// identity loaded, the anchors pinned, each host's trust verified once, a warning once, every
// error.
TEST_F(MtlsChallengeHandlerTest, TheSummarisedLogKeepsWhatRequestsTellNotTheirSteps)
{
    put("root_ca.crt", pem("ca_cert"));
    put("client-app.pfx", readAll(pki->pkiPath(QStringLiteral("client_identity"))));
    // The handler and the direct calls below write through the same summary, just as the lines of
    // one request would mix in a real log.
    const MtlsLog summary = summarisedMtlsLog([this](const QString& line) { lines << line; });
    MtlsChallengeHandler h({bundle(), pki->passphrase()}, summary);
    // Six requests alternate between two hosts, so each host is verified three times; the expected
    // log keeps one verification line for each host.
    for (int request = 0; request < 6; ++request) {
        const QString host = request % 2 == 0 ? QStringLiteral("a.example") : QStringLiteral("b.example");
        // What the client provider writes around the challenges of one request.
        summary(QStringLiteral("[MTLS] Creating mTLS HttpClient"));
        summary(QStringLiteral("[MTLS] Auth challenge from host=") + host + QStringLiteral(" method=ServerTrust"));
        ASSERT_EQ(h.handleMtlsChallenge({host, QString::fromLatin1(kMethodServerTrust)}).disposition,
                  MtlsDisposition::UseCredential);
        ASSERT_EQ(h.handleMtlsChallenge({host, QString::fromLatin1(kMethodClientCertificate)}).disposition,
                  MtlsDisposition::UseCredential);
        summary(QStringLiteral("[MTLS] Server trust verified against bundled CA for host=") + host);
    }
    // The same error twice: repeated errors must both get through, unlike repeated warnings or
    // verifications.
    summary(QStringLiteral("[MTLS] ERROR: server trust evaluation failed for host=c.example: expired"));
    summary(QStringLiteral("[MTLS] ERROR: server trust evaluation failed for host=c.example: expired"));

    // The warning and the pinning precede the identity because each round sends the server trust
    // challenge first. The creation and challenge lines of all six rounds are absent.
    EXPECT_EQ(lines, QStringList({QStringLiteral("[MTLS] WARNING: ca_bundle.crt not found in bundle"),
                                  QStringLiteral("[MTLS] Server trust pinned with 1 anchor(s)"),
                                  QStringLiteral("[MTLS] Client identity loaded successfully"),
                                  QStringLiteral("[MTLS] Server trust verified against bundled CA for host=a.example"),
                                  QStringLiteral("[MTLS] Server trust verified against bundled CA for host=b.example"),
                                  QStringLiteral("[MTLS] ERROR: server trust evaluation failed for host=c.example: "
                                                 "expired"),
                                  QStringLiteral("[MTLS] ERROR: server trust evaluation failed for host=c.example: "
                                                 "expired")}));
}

TEST_F(MtlsChallengeHandlerTest, ServerTrustIsCancelledWithoutAnyAuthority)
{
    // Nothing was put into the bundle, so neither authority file exists.
    auto h = handler();

    // A null host has to be logged as the word null instead of leaving a gap.
    const MtlsAnswer a = h.handleMtlsChallenge({QString(), QString::fromLatin1(kMethodServerTrust)});

    // Cancel, not DefaultHandling: without a bundled authority the handler must not leave the
    // decision to the usual trust check.
    EXPECT_EQ(a.disposition, MtlsDisposition::Cancel);
    EXPECT_TRUE(a.anchors.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[MTLS] Handling challenge method=ServerTrust host=null"));
    EXPECT_EQ(lines.last(), QStringLiteral("[MTLS] ERROR: no bundled CA anchors — cancelling"));
}

TEST_F(MtlsChallengeHandlerTest, ClientIdentityIsLoadedOnceWithThePassphrase)
{
    put("client-app.pfx", readAll(pki->pkiPath(QStringLiteral("client_identity"))));
    auto h = handler();

    const MtlsAnswer first =
        h.handleMtlsChallenge({QStringLiteral("h"), QString::fromLatin1(kMethodClientCertificate)});
    const MtlsAnswer second =
        h.handleMtlsChallenge({QStringLiteral("h"), QString::fromLatin1(kMethodClientCertificate)});

    ASSERT_EQ(first.disposition, MtlsDisposition::UseCredential);
    ASSERT_TRUE(first.identity.has_value());
    // The same common name that the HTTPS tests expect the server to see.
    EXPECT_EQ(first.identity->certificate.subjectInfo(QSslCertificate::CommonName),
              QStringList({QStringLiteral("tanvex-test-client")}));
    EXPECT_FALSE(first.identity->key.isNull());
    EXPECT_EQ(second.disposition, MtlsDisposition::UseCredential);
    // Two challenges but one load: the second answer has to come from the identity kept after the
    // first.
    EXPECT_EQ(lines.count(QStringLiteral("[MTLS] Loading client-app.pfx from bundle")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("[MTLS] Client identity loaded successfully")), 1);
    // The passphrase must not turn up in any log line, whichever step wrote it.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(pki->passphrase())) << line.toStdString();
    }
}

// Builds the identity file with the openssl command-line program, which therefore has to be on the
// path and know the -legacy option. It writes straight into the bundle directory under the name
// the handler looks for.
TEST_F(MtlsChallengeHandlerTest, IdentityWithLegacyCiphersIsLoaded)
{
    // RC2/3DES-protected files, as older tools write them, need OpenSSL's legacy provider.
    const QString legacy = m_dir.filePath(QStringLiteral("client-app.pfx"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-legacy"),
                   QStringLiteral("-in"), pki->pkiPath(QStringLiteral("client_cert")), QStringLiteral("-inkey"),
                   pki->pkiPath(QStringLiteral("client_key")), QStringLiteral("-passout"),
                   QStringLiteral("pass:") + pki->passphrase(), QStringLiteral("-out"), legacy});
    // Fails both when the program cannot be started and when it runs longer than 30 seconds, so
    // the handler is not given an absent or half-written file.
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

    auto h = handler();
    const MtlsAnswer answer =
        h.handleMtlsChallenge({QStringLiteral("h"), QString::fromLatin1(kMethodClientCertificate)});
    ASSERT_EQ(answer.disposition, MtlsDisposition::UseCredential);
    ASSERT_TRUE(answer.identity.has_value());
    EXPECT_FALSE(answer.identity->key.isNull());
}

// The file is valid and only the passphrase is wrong, so the load itself fails. The failure has to
// be remembered like a success would be.
TEST_F(MtlsChallengeHandlerTest, FailedIdentityLoadIsNotRetried)
{
    put("client-app.pfx", readAll(pki->pkiPath(QStringLiteral("client_identity"))));
    auto h = handler(QStringLiteral("wrong pass phrase"));

    const MtlsAnswer first =
        h.handleMtlsChallenge({QStringLiteral("h"), QString::fromLatin1(kMethodClientCertificate)});
    // Drops the lines of the first attempt, so that the list below holds the second challenge
    // alone. It contains no "Loading client-app.pfx" line, which is the proof that the file was
    // not opened again.
    lines.clear();
    const MtlsAnswer second =
        h.handleMtlsChallenge({QStringLiteral("h"), QString::fromLatin1(kMethodClientCertificate)});

    EXPECT_EQ(first.disposition, MtlsDisposition::Cancel);
    EXPECT_EQ(second.disposition, MtlsDisposition::Cancel);
    EXPECT_EQ(lines, QStringList({QStringLiteral("[MTLS] Handling challenge method=ClientCertificate host=h"),
                                  QStringLiteral("[MTLS] Client cert challenge for host=h"),
                                  QStringLiteral("[MTLS] ERROR: no client identity available"),
                                  QStringLiteral("[MTLS] ERROR: Could not load client credential — cancelling")}));
}

// A missing file leads to the same Cancel as a wrong passphrase, but the log has to name the file.
TEST_F(MtlsChallengeHandlerTest, MissingIdentityFileIsCancelled)
{
    auto h = handler();
    const MtlsAnswer a = h.handleMtlsChallenge({QStringLiteral("h"), QString::fromLatin1(kMethodClientCertificate)});
    EXPECT_EQ(a.disposition, MtlsDisposition::Cancel);
    EXPECT_TRUE(lines.contains(QStringLiteral("[MTLS] ERROR: client-app.pfx not found in bundle")));
}

// A method that is neither server trust nor client certificate is handed back without an identity,
// even in an empty bundle, where both known methods are cancelled.
TEST_F(MtlsChallengeHandlerTest, OtherMethodsGetDefaultHandling)
{
    auto h = handler();
    const MtlsAnswer a = h.handleMtlsChallenge({QStringLiteral("h"), QStringLiteral("HTTPBasic")});
    EXPECT_EQ(a.disposition, MtlsDisposition::DefaultHandling);
    EXPECT_FALSE(a.identity.has_value());
    EXPECT_EQ(lines.last(), QStringLiteral("[MTLS] Unknown method=HTTPBasic — default handling"));
}

TEST_F(MtlsChallengeHandlerTest, ConfigurationTrustsOnlyTheAnchors)
{
    put("client-app.pfx", readAll(pki->pkiPath(QStringLiteral("client_identity"))));
    auto h = handler();
    // Fetches the identity directly, without a challenge.
    const auto identity = h.clientCredential();
    ASSERT_TRUE(identity.has_value());
    const QList<QSslCertificate> anchors = {QSslCertificate(pem("ca_cert"))};

    const QSslConfiguration conf = mtlsConfiguration(*identity, anchors);

    // Equality, not mere containment: a system authority left in the list would let servers
    // outside the bundle pass.
    EXPECT_EQ(conf.caCertificates(), anchors);
    EXPECT_EQ(conf.localCertificate(), identity->certificate);
    EXPECT_EQ(conf.privateKey(), identity->key);
    // The anchors only matter if the peer's certificate is actually verified.
    EXPECT_EQ(conf.peerVerifyMode(), QSslSocket::VerifyPeer);
}

} // namespace
} // namespace tanvex::common::network
