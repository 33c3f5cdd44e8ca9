#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace tanvex::common::network {

// Receives the "[MTLS] " lines (the pass phrase never appears in them).
using MtlsLog = std::function<void(const QString& line)>;
// Of the lines every request brings, hands `out` those that tell something: every error, and the
// first of each warning, of the identity loaded, of the anchors pinned (per count) and of a host's
// trust verified (per host). The steps of each challenge (and the repeats) go to the debug level
// of the category "tanvex.network.mtls" instead, off unless enabled. Thread-safe.
[[nodiscard]] MtlsLog summarisedMtlsLog(MtlsLog out);
// The summarised lines on standard output.
[[nodiscard]] MtlsLog defaultMtlsLog();

// Resource names in the bundle resources folder.
inline constexpr const char* kClientIdentityFile = "client-app.pfx";
inline constexpr const char* kRootCaFile = "root_ca.crt";
inline constexpr const char* kCaBundleFile = "ca_bundle.crt";

// The folder the build points to for the bundle resources; the setting may point elsewhere.
[[nodiscard]] QString defaultBundleResourcesDirectory();

// Where the client identity and the pinned authorities are found. The pass phrase of the
// identity is deployment data (kept in the keychain stand-in), never compiled in or logged.
struct MtlsBundle {
    QString directory;
    QString identityPassphrase;
};

struct ClientIdentity {
    QSslKey key;
    QSslCertificate certificate;
};

// The kinds of authentication a TLS connection asks of the client.
inline constexpr const char* kMethodServerTrust = "ServerTrust";
inline constexpr const char* kMethodClientCertificate = "ClientCertificate";

struct MtlsChallenge {
    QString host;
    QString method;
};

enum class MtlsDisposition { UseCredential = 0, DefaultHandling = 1, Cancel = 2 };

// The answer to a challenge: for a client-certificate challenge the identity to present, for a
// server-trust challenge the anchors that alone may vouch for the server.
struct MtlsAnswer {
    MtlsDisposition disposition = MtlsDisposition::Cancel;
    std::optional<ClientIdentity> identity;
    QList<QSslCertificate> anchors;
};

// The decision layer of mutual TLS: answers challenges from the bundle's client identity
// (loaded once; a failed load is not retried) and its certificate authorities (read anew for
// every server-trust challenge). Thread-safe.
class MtlsChallengeHandler {
public:
    explicit MtlsChallengeHandler(MtlsBundle bundle, MtlsLog log = defaultMtlsLog());

    [[nodiscard]] MtlsAnswer handleMtlsChallenge(const MtlsChallenge& challenge);

    // The identity's pass phrase when it is known only after construction (read from the
    // keychain at start-up); it counts only when set before the identity's first use.
    void setIdentityPassphrase(const QString& passphrase);

    // The identity, loaded on first use; none (with an error line) when it cannot be loaded.
    [[nodiscard]] std::optional<ClientIdentity> clientCredential();
    // The certificates of "root_ca.crt" then "ca_bundle.crt"; empty when neither gives one.
    [[nodiscard]] QList<QSslCertificate> pinBundleAnchors();

    [[nodiscard]] const MtlsLog& log() const { return m_log; }

private:
    MtlsBundle m_bundle;
    MtlsLog m_log;
    std::mutex m_bundleMutex;
    std::once_flag m_identityOnce;
    std::optional<ClientIdentity> m_identity;
};

// One PEM block: the text after "-----BEGIN CERTIFICATE-----", up to the end marker (or all
// of it). Line feeds are dropped; any other character outside Base64 (a carriage return
// included) makes it undecodable.
[[nodiscard]] std::optional<QSslCertificate> decodePemCertificate(QByteArrayView block);

// The certificates of `name`.`extension` in `directory`: one DER certificate, or every
// decodable PEM block in file order; empty (with a warning line) when missing or unparsable.
[[nodiscard]] QList<QSslCertificate> loadBundleCertificates(const QString& directory, const QString& name,
                                                            const QString& extension, const MtlsLog& log);

// The identity of "client-app.pfx" in `directory`, or none (with an error line).
[[nodiscard]] std::optional<ClientIdentity> loadClientIdentity(const QString& directory, const QString& passphrase,
                                                               const MtlsLog& log);

// The TLS configuration of a mutual-TLS request: the identity as the local certificate and key,
// the anchors as the only trusted authorities (the system store is not consulted), the peer
// verified, its host name included.
[[nodiscard]] QSslConfiguration mtlsConfiguration(const ClientIdentity& identity,
                                                  const QList<QSslCertificate>& anchors);

} // namespace tanvex::common::network
