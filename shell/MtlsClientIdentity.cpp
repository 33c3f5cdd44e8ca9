/*
 * Answers TLS challenges, or builds a TLS configuration up front, from files in one resource
 * folder. Both routes read the anchors anew through pinnedAnchors() and take the identity from
 * clientCredential(), which loads it on the first request and keeps the outcome. Only the
 * challenge route runs evaluateServerTrust() here; a configuration leaves the chain and host
 * checks to Qt during the handshake. An empty anchor set or a missing identity ends in a refusal
 * on both routes.
 */
#include "shell/MtlsClientIdentity.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSslSocket>

#include <openssl/err.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace tanvex::shell {

using common::ErrorKind;

namespace {

const QString kPrefix = QStringLiteral("[MTLS] ");
const QString kBeginMarker = QStringLiteral("-----BEGIN CERTIFICATE-----");
const QString kEndMarker = QStringLiteral("-----END CERTIFICATE-----");

struct AnchorResource {
    const char* name;
    const char* extension;
};
// The order here is the order of the anchors. Each entry can widen the set of servers accepted,
// and one missing file is tolerated while the other still yields a certificate.
constexpr AnchorResource kAnchorResources[] = {{"root_ca", "crt"}, {"ca_bundle", "crt"}};

struct X509Deleter {
    void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

X509Ptr toX509(const QSslCertificate& certificate)
{
    const QByteArray der = certificate.toDer();
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    // d2i_X509 moves the pointer it is given past the bytes it read, so it gets the local one.
    // Unreadable bytes give a null X509Ptr, which callers have to check.
    return X509Ptr(d2i_X509(nullptr, &data, der.size()));
}

bool importPkcs12(const QByteArray& bytes, const QByteArray& passphrase, ClientIdentity& out)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<QSslCertificate> chain;
    const bool ok = QSslCertificate::importPkcs12(&buffer, &out.privateKey, &out.certificate, &chain, passphrase);
    out.chain = chain;
    return ok && !out.certificate.isNull() && !out.privateKey.isNull();
}

} // namespace

MtlsClientIdentity::MtlsClientIdentity(QString resourceDir, QString clientIdentityPassphrase, LineSink out)
    : m_resourceDir(std::move(resourceDir)), m_passphrase(std::move(clientIdentityPassphrase)), m_out(std::move(out))
{
}

void MtlsClientIdentity::print(const QString& line) const
{
    const QString text = kPrefix + line;
    if (m_out) {
        m_out(text);
        return;
    }
    std::fputs(text.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

void MtlsClientIdentity::handleMtlsChallenge(const AuthenticationChallenge& challenge,
                                             const ChallengeCompletion& completion)
{
    const QString& host = challenge.host;
    print(QStringLiteral("Handling challenge method=%1 host=%2").arg(challenge.method, host));
    if (challenge.method == QLatin1String(kMethodClientCertificate)) {
        print(QStringLiteral("Client cert challenge for host=") + host);
        // clientCredential() returns a copy, so moving from it leaves the stored identity whole
        // for the next challenge.
        if (auto identity = clientCredential()) {
            completion(ChallengeDisposition::UseCredential, ChallengeCredential(std::move(*identity)));
        } else {
            print(QStringLiteral("ERROR: Could not load client credential — cancelling"));
            completion(ChallengeDisposition::CancelChallenge, std::nullopt);
        }
        return;
    }
    if (challenge.method == QLatin1String(kMethodServerTrust)) {
        print(QStringLiteral("Server trust challenge for host=") + host);
        if (!challenge.serverTrust || challenge.serverTrust->isEmpty()) {
            print(QStringLiteral("ERROR: serverTrust is nil — cancelling"));
            completion(ChallengeDisposition::CancelChallenge, std::nullopt);
            return;
        }
        const QList<QSslCertificate> anchors = pinnedAnchors();
        if (anchors.isEmpty()) {
            print(QStringLiteral("ERROR: no bundled CA anchors — cancelling"));
            completion(ChallengeDisposition::CancelChallenge, std::nullopt);
            return;
        }
        if (const auto error = evaluateServerTrust(*challenge.serverTrust, anchors, host)) {
            print(QStringLiteral("ERROR: server trust evaluation failed for host=%1: %2").arg(host, *error));
            completion(ChallengeDisposition::CancelChallenge, std::nullopt);
            return;
        }
        print(QStringLiteral("Server trust verified against bundled CA for host=") + host);
        completion(ChallengeDisposition::UseCredential, ChallengeCredential(*challenge.serverTrust));
        return;
    }
    // Only a method unknown here is left to the caller's default; a failure in the two known ones
    // cancels instead, so it never turns into default handling.
    print(QStringLiteral("Unknown method=%1 — default handling").arg(challenge.method));
    completion(ChallengeDisposition::PerformDefaultHandling, std::nullopt);
}

common::Result<QSslConfiguration> MtlsClientIdentity::sslConfiguration(const QString& host,
                                                                       bool presentClientCertificate)
{
    print(QStringLiteral("Server trust challenge for host=") + host);
    const QList<QSslCertificate> anchors = pinnedAnchors();
    if (anchors.isEmpty()) {
        print(QStringLiteral("ERROR: no bundled CA anchors — cancelling"));
        return common::failure(ErrorKind::Crypto, QStringLiteral("No bundled CA anchors"));
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Setting the anchors also stops Qt from loading the system's roots on demand.
    configuration.setCaCertificates(anchors);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    if (presentClientCertificate) {
        print(QStringLiteral("Client cert challenge for host=") + host);
        const auto identity = clientCredential();
        if (!identity) {
            print(QStringLiteral("ERROR: Could not load client credential — cancelling"));
            return common::failure(ErrorKind::Crypto, QStringLiteral("No client identity"));
        }
        configuration.setLocalCertificate(identity->certificate);
        configuration.setPrivateKey(identity->privateKey);
    }
    return configuration;
}

std::optional<ClientIdentity> MtlsClientIdentity::clientCredential()
{
    // Concurrent first callers wait here until one load is done. Nothing writes m_clientIdentity
    // afterwards, so the reads below need no lock.
    std::call_once(m_identityOnce, [this]() { m_clientIdentity = loadClientIdentity(); });
    if (!m_clientIdentity) {
        print(QStringLiteral("ERROR: no client identity available"));
    }
    return m_clientIdentity;
}

std::optional<ClientIdentity> MtlsClientIdentity::loadClientIdentity()
{
    print(QStringLiteral("Loading client-app.pfx from bundle"));
    QFile file(QDir(m_resourceDir).filePath(QStringLiteral("client-app.pfx")));
    if (!file.open(QIODevice::ReadOnly)) {
        print(QStringLiteral("ERROR: client-app.pfx not found in bundle"));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    print(QStringLiteral("Read client-app.pfx (%1 bytes)").arg(bytes.size()));
    const QByteArray passphrase = m_passphrase.toUtf8();
    ClientIdentity identity;
    bool ok = importPkcs12(bytes, passphrase, identity);
    if (!ok) {
        // Older files use ciphers of OpenSSL's legacy provider: load it for this import only.
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one.
        // The legacy provider lacks the common algorithms, so the import needs both.
        OSSL_PROVIDER* defaults = OSSL_PROVIDER_load(nullptr, "default");
        if (legacy) {
            identity = ClientIdentity{};
            ok = importPkcs12(bytes, passphrase, identity);
            OSSL_PROVIDER_unload(legacy);
        }
        if (defaults) {
            OSSL_PROVIDER_unload(defaults);
        }
        // The error queue belongs to the thread; entries left by a failed import could be taken
        // for errors of a later TLS call.
        ERR_clear_error();
    }
    if (!ok) {
        print(QStringLiteral("ERROR: SecPKCS12Import failed status=%1").arg(-1));
        return std::nullopt;
    }
    print(QStringLiteral("Client identity loaded successfully"));
    return identity;
}

QList<QSslCertificate> MtlsClientIdentity::loadBundleCertificates(const QString& name, const QString& extension)
{
    const QString fileName = name + QLatin1Char('.') + extension;
    QFile file(QDir(m_resourceDir).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        print(QStringLiteral("WARNING: %1 not found in bundle").arg(fileName));
        return {};
    }
    const QByteArray bytes = file.readAll();
    // DER is tried on the whole file first, so a DER file yields exactly one certificate; text
    // falls through to the PEM branch.
    const QSslCertificate der(bytes, QSsl::Der);
    if (!der.isNull()) {
        return {der};
    }
    QList<QSslCertificate> certificates;
    const QString text = QString::fromUtf8(bytes);
    // Decoding replaces invalid bytes, so content that isn't UTF-8 doesn't survive the round trip,
    // and such a file is not searched for markers.
    const bool utf8 = text.toUtf8() == bytes;
    if (utf8) {
        QStringList pieces = text.split(kBeginMarker);
        // The piece before the first marker is no certificate. A file with two certificates splits
        // into three pieces and two remain; without a marker the single piece goes and the list
        // stays empty.
        pieces.removeFirst();
        for (const QString& piece : pieces) {
            // A block that can't be decoded is skipped without a line in the log; the warning
            // below comes only when none could be read.
            if (auto certificate = decodePemCertificate(piece)) {
                certificates.push_back(std::move(*certificate));
            }
        }
    }
    if (certificates.isEmpty()) {
        print(QStringLiteral("WARNING: %1 could not be parsed as DER or PEM").arg(fileName));
    }
    return certificates;
}

QList<QSslCertificate> MtlsClientIdentity::pinnedAnchors()
{
    QList<QSslCertificate> anchors;
    for (const auto& resource : kAnchorResources) {
        const QString name = QString::fromLatin1(resource.name);
        const QString extension = QString::fromLatin1(resource.extension);
        for (const QSslCertificate& certificate : loadBundleCertificates(name, extension)) {
            print(QStringLiteral("Added cert from %1.%2 to trusted anchors").arg(name, extension));
            anchors.push_back(certificate);
        }
    }
    if (!anchors.isEmpty()) {
        print(QStringLiteral("Server trust pinned with %1 anchor(s)").arg(anchors.size()));
    }
    return anchors;
}

std::optional<QString> MtlsClientIdentity::evaluateServerTrust(const QList<QSslCertificate>& chain,
                                                               const QList<QSslCertificate>& anchors,
                                                               const QString& host)
{
    if (chain.isEmpty()) {
        return QStringLiteral("unknown");
    }
    // The store starts empty and no default paths are loaded, which keeps the system's roots out.
    // Without the partial-chain flag, OpenSSL accepts a path only when it ends in a self-signed
    // certificate of this store.
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
    for (const QSslCertificate& anchor : anchors) {
        if (X509Ptr x = toX509(anchor)) {
            // The store takes its own reference, so x can be freed at the end of the pass.
            X509_STORE_add_cert(store.get(), x.get());
        }
    }
    X509Ptr leaf = toX509(chain.front());
    if (!leaf) {
        return QStringLiteral("the server certificate cannot be read");
    }
    std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> untrusted(
        sk_X509_new_null(), [](STACK_OF(X509)* s) { sk_X509_pop_free(s, X509_free); });
    // Starts at 1 because the leaf is handed over separately. The rest are only candidates for
    // building the path and give no trust themselves; unreadable ones are left out, and
    // verification fails if one was needed.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (X509Ptr x = toX509(chain[i])) {
            sk_X509_push(untrusted.get(), x.release());
        }
    }
    // The context keeps plain pointers to the store, leaf and stack. Declared last, it is
    // destroyed first, so they must stay above it.
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), untrusted.get()) != 1) {
        ERR_clear_error();
        return QStringLiteral("unknown");
    }
    X509_STORE_CTX_set_purpose(ctx.get(), X509_PURPOSE_SSL_SERVER);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
    const QByteArray hostBytes = host.toUtf8();
    // An IP address is matched against the certificate's IP entries and a name against its DNS
    // names; a literal address passed as a host name would not match an IP entry.
    if (QHostAddress address; address.setAddress(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, hostBytes.constData());
    } else {
        X509_VERIFY_PARAM_set1_host(param, hostBytes.constData(), static_cast<std::size_t>(hostBytes.size()));
    }
    const int verified = X509_verify_cert(ctx.get());
    std::optional<QString> error;
    // The result can be negative as well as 0, so only 1 counts as verified.
    if (verified != 1) {
        error = QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get())));
    }
    ERR_clear_error();
    return error;
}

std::optional<QSslCertificate> MtlsClientIdentity::decodePemCertificate(const QString& block)
{
    // The block starts just after a begin marker. Cutting at the end marker also drops any text
    // between two certificates; without an end marker the whole block is tried.
    const qsizetype end = block.indexOf(kEndMarker);
    const QString body = end >= 0 ? block.left(end) : block;
    QString joined;
    // The strict decoder below rejects line breaks, so the lines are joined first.
    for (const QString& piece : body.split(QLatin1Char('\n'))) {
        joined += piece;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(joined.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1() turns characters outside Latin-1 into question marks. Comparing it with the UTF-8
    // form accepts pure ASCII only: one accented letter is one byte in the first and two in the
    // second.
    if (!decoded || decoded.decoded.isEmpty() || joined.toLatin1() != joined.toUtf8()) {
        return std::nullopt;
    }
    QSslCertificate certificate(decoded.decoded, QSsl::Der);
    if (certificate.isNull()) {
        return std::nullopt;
    }
    return certificate;
}

} // namespace tanvex::shell
