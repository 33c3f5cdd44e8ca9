/*
 * Answers the two questions of a mutual TLS connection, whom to trust and which identity to
 * present, from files in a bundle folder. handleMtlsChallenge picks the branch by method: server
 * trust reads the authority files again through pinBundleAnchors, while a client certificate goes
 * through clientCredential, which loads the PKCS#12 file once and keeps the result.
 * mtlsConfiguration then turns both answers into Qt's TLS settings. The steps report to a shared
 * log function, which by default filters out repeats, so the wording of a line decides whether it
 * is shown.
 */
#include "common/core/network/mtls/MtlsChallengeHandler.h"

#include <QBuffer>

#include <openssl/provider.h>

#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tanvex::common::network {

namespace {

const QByteArray kBeginMarker = "-----BEGIN CERTIFICATE-----";
const QByteArray kEndMarker = "-----END CERTIFICATE-----";

// Keeps an empty host or method visible in a log line.
QString orNull(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("null") : s;
}

Q_LOGGING_CATEGORY(lcMtls, "tanvex.network.mtls", QtInfoMsg)

// What a request's lines tell once: the identity, the anchors, a host's trust, an unknown method.
bool isSummaryLine(const QString& line)
{
    static const QLatin1StringView kinds[] = {
        QLatin1StringView("[MTLS] Client identity loaded successfully"),
        QLatin1StringView("[MTLS] Server trust pinned with "),
        QLatin1StringView("[MTLS] Server trust verified against bundled CA for host="),
        QLatin1StringView("[MTLS] Unknown method="),
    };
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [&](QLatin1StringView kind) { return line.startsWith(kind); });
}

// An empty optional means the file could not be opened; a file without content gives an empty
// array instead.
std::optional<QByteArray> readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return f.readAll();
}

} // namespace

// Copies of the returned function share one `Seen` through the pointer, so a line counts as a
// repeat whichever copy gets it. `out` must cope with calls from several threads, as errors are
// passed on without the lock.
MtlsLog summarisedMtlsLog(MtlsLog out)
{
    struct Seen {
        std::mutex lock;
        QSet<QString> lines;
    };
    return [out = std::move(out), seen = std::make_shared<Seen>()](const QString& line) {
        const bool error = line.contains(u"ERROR: ");
        // The error test comes first, so an error is passed on each time, even when its text
        // repeats.
        const bool once = !error && (line.contains(u"WARNING: ") || isSummaryLine(line));
        if (once) {
            const std::lock_guard guard(seen->lock);
            // The complete line is the key: "pinned with 2 anchor(s)" passes once, a later "pinned
            // with 3 anchor(s)" passes too, and a second "2" falls through to the debug level.
            if (!seen->lines.contains(line)) {
                seen->lines.insert(line);
                out(line);
                return;
            }
        } else if (error) {
            out(line);
            return;
        }
        qCDebug(lcMtls).noquote() << line;
    };
}

MtlsLog defaultMtlsLog()
{
    // The lines go to standard output, one per line, as the shell's own diagnostics do.
    return summarisedMtlsLog([](const QString& line) {
        // The line feed is joined to the text so that one fwrite writes both, which keeps lines
        // from different threads apart.
        const QByteArray text = line.toUtf8() + '\n';
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        std::fflush(stdout);
    });
}

QString defaultBundleResourcesDirectory()
{
    return QStringLiteral(TANVEX_BUNDLE_RESOURCES_DIR);
}

std::optional<QSslCertificate> decodePemCertificate(QByteArrayView block)
{
    // The caller's piece runs on to the next begin marker, so the end marker and whatever follows
    // it are cut off here.
    const qsizetype end = block.indexOf(kEndMarker);
    const QByteArrayView body = end >= 0 ? block.first(end) : block;
    QByteArray joined;
    for (const QByteArray& line : body.toByteArray().split('\n')) {
        joined += line;
    }
    // Without the abort flag Qt skips characters outside Base64, and a damaged block could decode
    // to different bytes.
    const auto decoded = QByteArray::fromBase64Encoding(joined, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        return std::nullopt;
    }
    QSslCertificate cert(decoded.decoded, QSsl::Der);
    if (cert.isNull()) {
        return std::nullopt;
    }
    return cert;
}

QList<QSslCertificate> loadBundleCertificates(const QString& directory, const QString& name, const QString& extension,
                                              const MtlsLog& log)
{
    const QString file = name + u'.' + extension;
    const auto bytes = readFile(directory + u'/' + file);
    if (!bytes) {
        log(QStringLiteral("[MTLS] WARNING: ") + file + QStringLiteral(" not found in bundle"));
        return {};
    }
    // DER is tried on the raw bytes first; being binary, it would usually fail the UTF-8 test that
    // guards the PEM path.
    const QSslCertificate der(*bytes, QSsl::Der);
    if (!der.isNull()) {
        return {der};
    }
    QList<QSslCertificate> certs;
    // The decoded text is dropped, as just the error state matters: one invalid sequence anywhere
    // means that no PEM block is tried.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(*bytes);
    if (!utf8.hasError()) {
        QList<QByteArrayView> pieces;
        qsizetype from = bytes->indexOf(kBeginMarker);
        while (from >= 0) {
            const qsizetype start = from + kBeginMarker.size();
            const qsizetype next = bytes->indexOf(kBeginMarker, start);
            // A piece starts behind its marker and ends before the next one. With markers at 0 and
            // 1000 and a marker length of 27, the first piece starts at 27 and has 973 bytes; the
            // last runs to the end of the file. The pieces are views into `bytes`, which must
            // outlive them.
            pieces.append(QByteArrayView(*bytes).sliced(start, (next < 0 ? bytes->size() : next) - start));
            from = next;
        }
        for (const QByteArrayView piece : pieces) {
            // A block that cannot be decoded is skipped without a line: of three blocks with a
            // damaged second, two certificates are returned. The warning below appears when none
            // is left.
            if (auto cert = decodePemCertificate(piece)) {
                certs.append(*cert);
            }
        }
    }
    if (certs.isEmpty()) {
        log(QStringLiteral("[MTLS] WARNING: ") + file + QStringLiteral(" could not be parsed as DER or PEM"));
    }
    return certs;
}

namespace {
// Qt's importer reads from a device, hence the buffer over a local copy. Success also needs a key
// and a certificate that are not null, so callers can use both without further checks.
bool importIdentity(const QByteArray& bytes, const QString& passphrase, ClientIdentity& identity)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QList<QSslCertificate> chain;
    const bool ok =
        QSslCertificate::importPkcs12(&buffer, &identity.key, &identity.certificate, &chain, passphrase.toUtf8());
    return ok && !identity.key.isNull() && !identity.certificate.isNull();
}

// Files made with older tools use ciphers (RC2, 3DES) that OpenSSL 3 keeps in its legacy
// provider; it is loaded for the import only.
bool importLegacyIdentity(const QByteArray& bytes, const QString& passphrase, ClientIdentity& identity)
{
    // A null context means the default library context, which other OpenSSL users in the process
    // share. Both providers are therefore unloaded whether or not the import succeeds.
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    if (!legacy) {
        return false;
    }
    // Loading a provider by hand stops the default one from loading implicitly.
    OSSL_PROVIDER* builtin = OSSL_PROVIDER_load(nullptr, "default");
    const bool ok = importIdentity(bytes, passphrase, identity);
    if (builtin) {
        OSSL_PROVIDER_unload(builtin);
    }
    OSSL_PROVIDER_unload(legacy);
    return ok;
}
} // namespace

std::optional<ClientIdentity> loadClientIdentity(const QString& directory, const QString& passphrase,
                                                 const MtlsLog& log)
{
    log(QStringLiteral("[MTLS] Loading client-app.pfx from bundle"));
    const auto bytes = readFile(directory + u'/' + QLatin1StringView(kClientIdentityFile));
    if (!bytes) {
        log(QStringLiteral("[MTLS] ERROR: client-app.pfx not found in bundle"));
        return std::nullopt;
    }
    log(QStringLiteral("[MTLS] Read client-app.pfx (%1 bytes)").arg(bytes->size()));
    ClientIdentity identity;
    // The legacy import runs after the plain one has failed. A wrong pass phrase fails both, so
    // the error line does not tell it from an unsupported cipher.
    if (!importIdentity(*bytes, passphrase, identity) && !importLegacyIdentity(*bytes, passphrase, identity)) {
        log(QStringLiteral("[MTLS] ERROR: PKCS#12 import of client-app.pfx failed"));
        return std::nullopt;
    }
    log(QStringLiteral("[MTLS] Client identity loaded successfully"));
    return identity;
}

QSslConfiguration mtlsConfiguration(const ClientIdentity& identity, const QList<QSslCertificate>& anchors)
{
    // Starts from the process-wide default, which other code may have changed, so the verify mode
    // is set explicitly below.
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setCaCertificates(anchors); // replaces the system store and turns off loading roots on demand
    conf.setLocalCertificateChain({identity.certificate});
    conf.setPrivateKey(identity.key);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return conf;
}

// An empty log function is replaced by the default one, so `m_log` can be called without a check.
MtlsChallengeHandler::MtlsChallengeHandler(MtlsBundle bundle, MtlsLog log)
    : m_bundle(std::move(bundle)), m_log(log ? std::move(log) : defaultMtlsLog())
{
}

std::optional<ClientIdentity> MtlsChallengeHandler::clientCredential()
{
    // Concurrent first callers wait here until the load is done. Afterwards `m_identity` is not
    // written again, which is why it can be read below without a lock.
    std::call_once(m_identityOnce, [this] {
        MtlsBundle bundle;
        {
            // The copy keeps the lock short: a pass phrase set during the file read does not wait,
            // but no longer affects this load.
            const std::lock_guard lock(m_bundleMutex);
            bundle = m_bundle;
        }
        m_identity = loadClientIdentity(bundle.directory, bundle.identityPassphrase, m_log);
    });
    if (!m_identity) {
        m_log(QStringLiteral("[MTLS] ERROR: no client identity available"));
    }
    return m_identity;
}

QList<QSslCertificate> MtlsChallengeHandler::pinBundleAnchors()
{
    QList<QSslCertificate> anchors;
    for (const char* file : {kRootCaFile, kCaBundleFile}) {
        // "root_ca.crt" gives "root_ca" and "crt", which loadBundleCertificates joins again.
        const QString name = QString::fromLatin1(file).section(u'.', 0, 0);
        const QString extension = QString::fromLatin1(file).section(u'.', 1);
        // One usable file is enough, as the other merely adds its warning. `directory` is read
        // without the mutex because it does not change after construction; a setter for it would
        // need the lock here.
        for (const QSslCertificate& cert : loadBundleCertificates(m_bundle.directory, name, extension, m_log)) {
            m_log(QStringLiteral("[MTLS] Added cert from ") + QLatin1StringView(file) +
                  QStringLiteral(" to trusted anchors"));
            anchors.append(cert);
        }
    }
    // The count covers both files without removing duplicates: one root and two bundle
    // certificates give "3 anchor(s)", even if one of them is the root again.
    if (!anchors.isEmpty()) {
        m_log(QStringLiteral("[MTLS] Server trust pinned with %1 anchor(s)").arg(anchors.size()));
    }
    return anchors;
}

void MtlsChallengeHandler::setIdentityPassphrase(const QString& passphrase)
{
    const std::lock_guard lock(m_bundleMutex);
    m_bundle.identityPassphrase = passphrase;
}

MtlsAnswer MtlsChallengeHandler::handleMtlsChallenge(const MtlsChallenge& challenge)
{
    const QString host = orNull(challenge.host);
    const QString method = orNull(challenge.method);
    m_log(QStringLiteral("[MTLS] Handling challenge method=") + method + QStringLiteral(" host=") + host);
    // Compares the raw method; the local `method` may hold "null" and is meant for log lines.
    if (challenge.method == QLatin1StringView(kMethodClientCertificate)) {
        m_log(QStringLiteral("[MTLS] Client cert challenge for host=") + host);
        auto identity = clientCredential();
        if (!identity) {
            m_log(QStringLiteral("[MTLS] ERROR: Could not load client credential — cancelling"));
            return {MtlsDisposition::Cancel, std::nullopt, {}};
        }
        return {MtlsDisposition::UseCredential, std::move(identity), {}};
    }
    if (challenge.method == QLatin1StringView(kMethodServerTrust)) {
        m_log(QStringLiteral("[MTLS] Server trust challenge for host=") + host);
        QList<QSslCertificate> anchors = pinBundleAnchors();
        // Without anchors the answer must be Cancel, since an empty list would leave nothing to
        // check the server against.
        if (anchors.isEmpty()) {
            m_log(QStringLiteral("[MTLS] ERROR: no bundled CA anchors — cancelling"));
            return {MtlsDisposition::Cancel, std::nullopt, {}};
        }
        return {MtlsDisposition::UseCredential, std::nullopt, std::move(anchors)};
    }
    m_log(QStringLiteral("[MTLS] Unknown method=") + method + QStringLiteral(" — default handling"));
    return {MtlsDisposition::DefaultHandling, std::nullopt, {}};
}

} // namespace tanvex::common::network
