#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tanvex::testing {

struct RunResult {
    int code = -1;
    QString output;
};

// Runs a command to its end (at most `limitMs`); code -1 when it could not start, did not finish
// or crashed.
RunResult run(const QString& program, const QStringList& args, int limitMs = 20000);

// Stops a process and waits for it (bounded).
void stopProcess(QProcess& p);

// Two network namespaces joined by a veth pair: an openvpn server with a test PKI and user
// name/password checking in one, the packet-tunnel helper in the other. Needs root, openvpn and
// /dev/net/tun; start() skips the test (GTEST_SKIP) where they are missing. Every wait is
// bounded; stop() (also run by the destructor) removes everything, after a failure too.
class TunnelTestbed {
public:
    struct Options {
        char serverLetter = 's'; // namespaces "tvx<letter><pid>"
        char clientLetter = 'c';
        int subnet = 231; // veth 10.<subnet>.0.0/24, tunnel pool 10.<subnet + 1>.0.0/24
        QByteArray user = "alice";
        QByteArray password;
        QString helperPath;
    };

    explicit TunnelTestbed(Options options);
    ~TunnelTestbed();
    TunnelTestbed(const TunnelTestbed&) = delete;
    TunnelTestbed& operator=(const TunnelTestbed&) = delete;

    // Makes the namespaces, the PKI, starts the server and the helper. Uses gtest assertions:
    // call it as ASSERT_NO_FATAL_FAILURE(bed.start()) and return when the test IsSkipped().
    void start();
    void stop();

    [[nodiscard]] QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }
    [[nodiscard]] const QString& clientNamespace() const { return m_clientNs; }
    [[nodiscard]] const QString& serverAddress() const { return m_serverAddress; }
    [[nodiscard]] const QString& serverTunnelAddress() const { return m_serverTunnelAddress; }
    [[nodiscard]] const QString& caPem() const { return m_caPem; }

    // A client configuration for the server without its CA block, and the block itself.
    [[nodiscard]] QByteArray clientConfigBody(const QByteArray& extra = {}) const;
    [[nodiscard]] QByteArray caBlock() const;

    // Whether the client namespace has a tun interface.
    [[nodiscard]] bool tunnelExists() const;

private:
    void makeNamespaces();
    void makePki();
    void startServer();
    void startHelper();

    Options m_options;
    QTemporaryDir m_dir;
    QString m_serverNs;
    QString m_clientNs;
    QString m_vethServer;
    QString m_vethClient;
    QString m_serverAddress;
    QString m_clientAddress;
    QString m_serverTunnelAddress;
    QString m_socketPath;
    QString m_caPem;
    QProcess m_server;
    QProcess m_helper;
    bool m_namespacesMade = false;
};

} // namespace tanvex::testing
