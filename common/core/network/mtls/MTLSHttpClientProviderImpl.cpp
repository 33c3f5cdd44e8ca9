/*
 * Builds HTTP clients whose TLS configuration comes from the challenge handler. `get` installs
 * three callbacks: one asks for the trust anchors and then the client identity, and the others log
 * the outcome of the server check. The caller's block runs last, before the client is created.
 */
#include "common/core/network/mtls/MTLSHttpClientProviderImpl.h"

#include <QStringList>

namespace tanvex::common::network {

namespace {

QString orNull(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("null") : s;
}

void logChallenge(const MtlsLog& log, const QString& host, const char* method)
{
    log(QStringLiteral("[MTLS] Auth challenge from host=") + orNull(host) + QStringLiteral(" method=") +
        QLatin1StringView(method));
}

} // namespace

MTLSHttpClientProviderImpl::MTLSHttpClientProviderImpl(std::shared_ptr<MtlsChallengeHandler> native)
    : m_native(std::move(native))
{
}

std::shared_ptr<HttpClient> MTLSHttpClientProviderImpl::get(const std::function<void(HttpClientConfig&)>& block)
{
    const MtlsLog log = m_native->log();
    log(QStringLiteral("[MTLS] Creating mTLS HttpClient"));
    HttpClientConfig config;
    // The handler and the log are captured by value, so a client keeps working after the provider
    // is gone.
    config.tls.configure = [native = m_native, log](const QUrl& url) -> Result<QSslConfiguration> {
        const QString host = url.host();
        logChallenge(log, host, kMethodServerTrust);
        const MtlsAnswer trust = native->handleMtlsChallenge({host, QString::fromLatin1(kMethodServerTrust)});
        // DefaultHandling is refused just like Cancel, as it would mean trusting something other
        // than the bundled anchors.
        if (trust.disposition != MtlsDisposition::UseCredential) {
            return failure(ErrorKind::Crypto,
                           QStringLiteral("Mutual TLS refused: no bundled certificate authority could be loaded"));
        }
        logChallenge(log, host, kMethodClientCertificate);
        const MtlsAnswer client = native->handleMtlsChallenge({host, QString::fromLatin1(kMethodClientCertificate)});
        // The identity is optional in the answer, so it is checked before being dereferenced
        // below.
        if (client.disposition != MtlsDisposition::UseCredential || !client.identity) {
            return failure(ErrorKind::Crypto,
                           QStringLiteral("Mutual TLS refused: the client identity could not be loaded"));
        }
        return mtlsConfiguration(*client.identity, trust.anchors);
    };
    config.tls.onVerified = [log](const QUrl& url) {
        log(QStringLiteral("[MTLS] Server trust verified against bundled CA for host=") + orNull(url.host()));
    };
    config.tls.onRefused = [log](const QUrl& url, const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& e : errors) {
            texts << e.errorString();
        }
        log(QStringLiteral("[MTLS] ERROR: server trust evaluation failed for host=") + orNull(url.host()) +
            QStringLiteral(": ") + (texts.isEmpty() ? QStringLiteral("unknown") : texts.join(QStringLiteral("; "))));
    };
    // The block may override what is set above, the TLS callbacks included. Calling an empty
    // std::function would throw, hence the test.
    if (block) {
        block(config);
    }
    return std::make_shared<HttpClient>(std::move(config));
}

} // namespace tanvex::common::network
