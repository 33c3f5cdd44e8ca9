#pragma once

#include "common/core/result/Error.h"

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace tanvex::shell {

// Authentication methods a challenge can carry.
inline constexpr const char* kMethodClientCertificate = "ClientCertificate";
inline constexpr const char* kMethodServerTrust = "ServerTrust";

// A TLS authentication challenge: its method, the host, and for a server-trust challenge the
// server's certificate chain (leaf first), when the connection has one.
struct AuthenticationChallenge {
    QString method;
    QString host;
    std::optional<QList<QSslCertificate>> serverTrust;
};

// Answers to a challenge, numbered as the core expects them.
enum class ChallengeDisposition : std::int64_t { UseCredential = 0, PerformDefaultHandling = 1, CancelChallenge = 2 };

struct ClientIdentity {
    QSslCertificate certificate{QByteArray()};
    QSslKey privateKey; // in memory only
    QList<QSslCertificate> chain;
};

// A credential for a client-certificate challenge (the identity) or for a server-trust
// challenge (the verified chain).
using ChallengeCredential = std::variant<ClientIdentity, QList<QSslCertificate>>;

using ChallengeCompletion = std::function<void(ChallengeDisposition, std::optional<ChallengeCredential>)>;

// The client identity and the pinned authorities of the application's bundle, and the answers
// to TLS challenges made from them. Server trust checks the host name and trusts only the bundled
// anchors. The identity is loaded once per process; a failed load is not retried. Every line goes
// to `out` (standard output by default), prefixed "[MTLS] "; the pass phrase is never written.
class MtlsClientIdentity {
public:
    using LineSink = std::function<void(const QString&)>;

    // `resourceDir` holds "client-app.pfx", "root_ca.crt" and "ca_bundle.crt".
    MtlsClientIdentity(QString resourceDir, QString clientIdentityPassphrase, LineSink out = {});

    // Completes exactly once, before returning.
    void handleMtlsChallenge(const AuthenticationChallenge& challenge, const ChallengeCompletion& completion);

    // The TLS set-up of a request to `host`: the bundled anchors as the only trust, peer
    // verification with the host name, and with `presentClientCertificate` the client identity.
    // Fails (the request is cancelled) with no readable anchor or, when asked for, no identity.
    [[nodiscard]] common::Result<QSslConfiguration> sslConfiguration(const QString& host, bool presentClientCertificate);

    [[nodiscard]] std::optional<ClientIdentity> clientCredential();
    [[nodiscard]] QList<QSslCertificate> loadBundleCertificates(const QString& name, const QString& extension);
    // The certificates of every anchor resource, in order; empty when none is readable.
    [[nodiscard]] QList<QSslCertificate> pinnedAnchors();
    // The chain verified against `anchors` only, for `host`; an error text on failure.
    [[nodiscard]] static std::optional<QString> evaluateServerTrust(const QList<QSslCertificate>& chain,
                                                                    const QList<QSslCertificate>& anchors,
                                                                    const QString& host);
    [[nodiscard]] static std::optional<QSslCertificate> decodePemCertificate(const QString& block);

private:
    std::optional<ClientIdentity> loadClientIdentity();
    void print(const QString& line) const;

    QString m_resourceDir;
    QString m_passphrase;
    LineSink m_out;
    std::once_flag m_identityOnce;
    std::optional<ClientIdentity> m_clientIdentity;
};

} // namespace tanvex::shell
