#pragma once

#include "extension/TunnelProfileStore.h"
#include "extension/ViciConnection.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tanvex::extension {

// A certificate authority the IKEv2 server's certificate may chain to.
struct TrustedAuthority {
    QByteArray pem;
    QByteArray keyId; // SHA-1 of its subjectPublicKeyInfo
};

// The IKEv2 system VPN profile, run by strongSwan's charon through its VICI socket. The EAP
// secret goes to charon over VICI at every start (and is unloaded at stop); it is never
// written to a file. The server must show a certificate for the profile's remote identity (a
// host name, never a wildcard) from one of the authorities of the CA bundle: they are loaded into
// charon with the connection, bound to it, and unloaded with it. Status numbers use the
// NEVPNStatus numbering.
class Ikev2ProfileService final {
public:
    struct Observer {
        std::function<void(std::int64_t)> status;
        std::function<void(const QString&)> log;
    };
    // Name of the connection and of its secret in charon.
    static constexpr const char* kConnectionName = "tanvex-ikev2";

    Ikev2ProfileService(const TunnelProfileStore& store, QString viciSocketPath,
                        QString caBundlePath = QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    ~Ikev2ProfileService();
    Ikev2ProfileService(const Ikev2ProfileService&) = delete;
    Ikev2ProfileService& operator=(const Ikev2ProfileService&) = delete;

    void setObserver(Observer observer) { m_observer = std::move(observer); }

    [[nodiscard]] platform::tunnel::ipc::ProfileReply load() const;
    [[nodiscard]] platform::tunnel::ipc::Reply save(const platform::tunnel::ipc::VpnProfileRecord& profile);
    void remove(std::function<void(platform::tunnel::ipc::Reply)> done);
    // Answers once charon took the connection and its secret (or why it could not); the
    // connection's progress follows as status changes.
    void start(const QByteArray& secret, std::function<void(platform::tunnel::ipc::Reply)> done);
    void stop(std::function<void(platform::tunnel::ipc::Reply)> done);

    [[nodiscard]] std::int64_t status() const;

private:
    void setStatus(std::int64_t status);
    void notifyStatus();
    void watchEvents();
    // Takes the connection, its secret and its authorities out of charon (also after a failure or a drop, so
    // nothing stays loaded), then reports the new status and runs `then`. A start asked for
    // meanwhile waits for it.
    void release(std::function<void()> then);
    // The authorities of the CA bundle; none, and `why`, when it has none.
    [[nodiscard]] std::vector<TrustedAuthority> readAuthorities(QString& why) const;
    void loadAuthorities(const std::shared_ptr<vici::ViciConnection>& connection,
                         const std::vector<TrustedAuthority>& authorities);

    const TunnelProfileStore& m_store;
    QString m_viciSocketPath;
    QString m_caBundlePath;
    Observer m_observer;
    std::int64_t m_activeStatus = 1; // while a connection is configured in charon
    bool m_active = false;
    std::vector<QByteArray> m_loadedAuthorities; // their names in charon, until released
    bool m_releasing = false;
    std::vector<std::function<void()>> m_afterRelease;
    std::shared_ptr<vici::ViciConnection> m_events;
    std::shared_ptr<vici::ViciConnection> m_commands;
};

} // namespace tanvex::extension
