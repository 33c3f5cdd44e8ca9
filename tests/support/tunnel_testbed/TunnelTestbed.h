#pragma once

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>

namespace tanvex::platform::tunnel {
class VPNManager;
}

namespace tanvex::testing {

// The one bound of every real-time wait in the tunnel tests: far beyond what any step takes,
// also on a loaded machine; reached only when something is broken.
inline constexpr int kRealTimeLimitMs = 120000;

// Runs the event loop until `done` holds or `limitMs` passed; true when `done` holds. `done` is
// checked whenever the loop has handled what is ready and is about to sleep, so it must depend
// only on what events change (callbacks, signals, process output), never on polling.
template <class P>
bool waitUntil(P done, int limitMs = kRealTimeLimitMs)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (done()) {
                loop.quit();
            }
        });
    deadline.start(limitMs);
    loop.exec();
    QObject::disconnect(check);
    return done();
}

// Looks again a moment apart (50 ms) until `done` holds or `limitMs` passed; true when it holds.
// For what no event of this process tells (a file another process writes, a route it makes).
[[nodiscard]] bool soon(const std::function<bool()>& done, int limitMs = kRealTimeLimitMs);

struct RunResult {
    int code = -1;
    QString output;
};

// Runs a command to its end (at most `limitMs`); code -1 when it could not start, did not finish
// or crashed.
RunResult run(const QString& program, const QStringList& args, int limitMs = kRealTimeLimitMs);
// Moves the address `from` of `device` in the namespace `ns` to `to` (each "address/prefix") in one
// go, as a network manager (NetworkManager, systemd-networkd, dhcpcd) sends a move: the old address
// out, the new one in and, where `gateway` is given, the default route through it, from one process
// at once (`ip -batch`). Nothing is tried again: a step the kernel refuses fails the test. Uses
// gtest assertions.
void moveAddressInOneGo(const QString& ns, const QString& device, const QString& from, const QString& to,
                        const QString& gateway = {});

// The processes that run in the network namespace `ns`; none when it does not exist.
QList<pid_t> processesInNamespace(const QString& ns);

// Stops a process and waits for it (bounded).
void stopProcess(QProcess& p);

// Whether the packet-tunnel helper at `socketPath` answers a registration now; `why` says why not.
[[nodiscard]] bool helperAnswersRegistration(const QString& socketPath, QString& why);
// Whether something accepts a connection at `socketPath` now; `why` says why not.
[[nodiscard]] bool acceptsConnections(const QString& socketPath, QString& why);
// Waits until the helper started as `helper` answers a registration at `socketPath` (the socket
// file alone is no sign: it appears when the helper binds, before it listens); false when the
// helper ended or the bound passed, with `why`.
[[nodiscard]] bool waitForHelper(const QProcess& helper, const QString& socketPath, QString& why);
// Waits until the program run as `owner` accepts connections at `socketPath`.
[[nodiscard]] bool waitForListener(const QProcess& owner, const QString& socketPath, QString& why);

// The command the program offers for the helper `stopped` that listens at `socketPath` without
// answering (run by root from `helperPath`, no systemd unit), looked at before it is run: it must
// end that process and no other, and need no sudo. Empty, with a test failure, otherwise.
[[nodiscard]] QString restartCommandFor(const QString& helperPath, const QString& socketPath, pid_t stopped);

// Runs the shell command `command` in the network namespace `ns`, as a terminal there would, in a
// process group of its own, its output at the end of `logFile`. Uses gtest assertions
// (ASSERT_NO_FATAL_FAILURE). stopProcessGroup ends whatever the command started.
void startShellCommand(QProcess& shell, const QString& ns, const QString& command, const QString& logFile);
// Ends the process group that `shell` leads (TERM, then KILL) and waits for `shell` (bounded).
void stopProcessGroup(QProcess& shell);

// What arrives at the far end of a client's uplink (a namespace of a bed's server side) from the
// client, on the beds' veth ends ("tvx…"), other than packets to or from the addresses excepted
// (the tunnel's server, whose own packets are the only ones that may leave outside the tunnel):
// one line per packet ("ipv4 <source> -> <destination> next <protocol>", "ipv6 …"), as it comes.
// Link-local IPv6 and neighbour discovery are not counted.
class OutsideTraffic {
public:
    OutsideTraffic() = default;
    ~OutsideTraffic();
    OutsideTraffic(const OutsideTraffic&) = delete;
    OutsideTraffic& operator=(const OutsideTraffic&) = delete;

    // Starts the watch in `ns`; returns once it watches. Uses gtest assertions.
    void start(const QString& ns, const QStringList& excepted);
    void stop();
    // Where the output is now: lines from here on are those of later packets.
    [[nodiscard]] qsizetype mark() const { return m_output.size(); }
    // The lines since `from` that hold `needle` (every line when it is empty).
    [[nodiscard]] QList<QByteArray> since(qsizetype from, const QByteArray& needle = {}) const;
    // Waits (bounded) until a line since `from` holds `needle`.
    bool waitFor(qsizetype from, const QByteArray& needle);

private:
    QProcess m_process;
    QByteArray m_output;
};

// Writes `content` to the file at `path`; false when it could not.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& content);

// Two network namespaces, "tvx<server letter><pid>" and "tvx<client letter><pid>", joined by a veth
// pair: 10.<subnet>.0.1/24 on the server's side, 10.<subnet>.0.2/24 on the client's, loopbacks up.
// Namespaces of this kind whose test process has ended are removed first. The letter 'r' is not
// for beds: "tvxr<pid>" is the namespace of `make run`'s IKEv2 responder. make() skips the test
// (GTEST_SKIP) where namespaces cannot be made; remove() (also run by the destructor) deletes both
// with whatever still runs in them.
class NamespacePair {
public:
    NamespacePair(char serverLetter, char clientLetter, int subnet);
    ~NamespacePair();
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    // Uses gtest assertions: call it as ASSERT_NO_FATAL_FAILURE(pair.make()) and return when the
    // test IsSkipped(). `more`: further `ip` commands run once the pair is up.
    void make(const QList<QStringList>& more = {});
    // Runs the `ip` commands `more` in a pair another object made (with the same letters and
    // subnet), which remove() leaves alone. Uses gtest assertions.
    void join(const QList<QStringList>& more);
    void remove();

    [[nodiscard]] const QString& serverNamespace() const { return m_serverNs; }
    [[nodiscard]] const QString& clientNamespace() const { return m_clientNs; }
    [[nodiscard]] const QString& serverAddress() const { return m_serverAddress; }
    [[nodiscard]] const QString& clientAddress() const { return m_clientAddress; }
    // The client's end of the veth pair.
    [[nodiscard]] const QString& clientVeth() const { return m_clientVeth; }

private:
    QString m_serverNs;
    QString m_clientNs;
    QString m_serverVeth;
    QString m_clientVeth;
    QString m_serverAddress;
    QString m_clientAddress;
    bool m_made = false;
};

// Starts the packet-tunnel helper at `helperPath` in the namespace `ns`, serving root at
// `socketPath`, with its state and run folders "helper-state" and "helper-run" in `folder`, a VICI
// socket there that nothing serves (never the machine's charon) and `more` arguments (a --vici of
// its own among them); its output goes to the end of `logFile` (none: to this process's). `enter`:
// the command that puts it in a mount namespace of the test's own (PrivateEtc::enter). Returns
// once it has answered a registration. Uses gtest assertions (ASSERT_NO_FATAL_FAILURE).
void startHelper(QProcess& helper, const QString& ns, const QString& helperPath, const QString& socketPath,
                 const QString& folder, const QStringList& more = {}, const QString& logFile = {},
                 const QStringList& enter = {});

// A mount namespace of the test's own in which /etc is the machine's seen through an overlay:
// whatever is written to its /etc (the resolver file that a helper replaces) lands in a tmpfs of
// the namespace and is gone with it; the machine's /etc is never written. A process of its own
// holds it while it lives (and dies with the test process). Needs root; start() skips the test
// (GTEST_SKIP) where the namespace or the overlay cannot be made.
class PrivateEtc {
public:
    PrivateEtc() = default;
    ~PrivateEtc();
    PrivateEtc(const PrivateEtc&) = delete;
    PrivateEtc& operator=(const PrivateEtc&) = delete;

    // Uses gtest assertions: call it as ASSERT_NO_FATAL_FAILURE(etc.start()).
    void start();
    void stop();
    // The command line that runs what follows it in the namespace.
    [[nodiscard]] QStringList enter() const;
    // Runs `command` in the namespace (in the machine's network namespace): what it mounts there
    // (a file on /etc/resolv.conf, a tmpfs) stays in the namespace, and is seen by the programs
    // started in it afterwards, not by those already running.
    [[nodiscard]] RunResult run(const QStringList& command) const;
    // The path by which this process reaches the file `name` of the namespace's /etc.
    [[nodiscard]] QString path(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QProcess m_holder;
};

// Two network namespaces joined by a veth pair: an openvpn server with a test PKI and user
// name/password checking in one, the packet-tunnel helper in the other. Needs root, openvpn and
// /dev/net/tun; start() skips the test (GTEST_SKIP) where they are missing. start() returns once
// the server has come up and the helper has answered a registration on its socket. Every wait
// is bounded; stop() (also run by the destructor) removes everything, after a failure too.
class TunnelTestbed {
public:
    // A PKI made elsewhere (the fake service's VPN material): the server then asks clients for a
    // certificate of that authority, takes the tls-crypt key, and listens on TCP 443 as well.
    struct ServerMaterial {
        QString ca;
        QString cert;
        QString key;
        QString tlsCrypt;
    };

    struct Options {
        char serverLetter = 's'; // namespaces "tvx<letter><pid>"
        char clientLetter = 'c';
        int subnet = 231; // veth 10.<subnet>.0.0/24, tunnel pool 10.<subnet + 1>.0.0/24
        QByteArray user = "alice";
        QByteArray password;
        QString helperPath;
        std::optional<ServerMaterial> material;
        QByteArray serverLines; // added to the end of the server's configuration
        // The server listens on an address of its namespace's loopback, 10.<subnet + 3>.0.1, which
        // the client reaches through its default route via the server's veth end (as a server
        // behind the uplink's gateway): a pushed redirect-gateway then has a gateway to go around.
        // The server's namespace also has farHost(), a host of the internet beyond the uplink,
        // which the client reaches both through the tunnel and outside it.
        bool routed = false;
        // With `routed`: the server has a second address beside the first, 10.<subnet + 3>.0.2
        // (secondServerAddress), and answers on both (as a server of two addresses, or two servers
        // of one name).
        bool twoAddresses = false;
        // More arguments for the helper (a --vici and --ca-bundle of an IKEv2 bed's, for example).
        QStringList helperArguments;
        // The state file of a fake service (its --state-file): the server then takes the RADIUS
        // login and password of any account in it, as they are at each check (user and password
        // above are not used), as the service's own servers do.
        QString accountsFile;
        // Further `ip` commands once the namespaces are joined (addresses, routes).
        QList<QStringList> links;
        // The helper runs with an /etc of its own (PrivateEtc, made once the namespaces are there;
        // etcPath() reaches its files), so that what it writes there never reaches the machine's.
        bool privateEtc = false;
        // "NAME=value" entries added to the helper's environment (DBUS_SYSTEM_BUS_ADDRESS of a bus
        // of the test's own, so that it never reaches the machine's services).
        QStringList helperEnvironment;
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
    // The helper's process id; 0 once it has ended.
    [[nodiscard]] qint64 helperProcessId() const { return m_helper.processId(); }
    // Kills the helper at once (SIGKILL), as a crash would: it cleans nothing up.
    void killHelper();
    // Stops the helper as its service would (SIGTERM) and waits for its end; true when it ended
    // with status 0.
    bool stopHelper();
    // Starts the helper again as start() did, on the same folders; returns once it answers.
    // Uses gtest assertions (ASSERT_NO_FATAL_FAILURE).
    void restartHelper();
    [[nodiscard]] const QString& clientNamespace() const { return m_namespaces.clientNamespace(); }
    [[nodiscard]] const QString& serverNamespace() const { return m_namespaces.serverNamespace(); }
    // Runs a command in the client namespace (with the helper's /etc when it has one of its own).
    [[nodiscard]] RunResult runInClient(const QStringList& command) const;
    // The file `name` of the helper's own /etc (privateEtc), as this process reaches it.
    [[nodiscard]] QString etcPath(const QString& name) const { return m_etc.path(name); }
    // Runs a command in the mount namespace of the helper's own /etc (privateEtc; PrivateEtc::run):
    // a helper started after it sees what it mounted, as runInClient does.
    [[nodiscard]] RunResult runInPrivateEtc(const QStringList& command) const { return m_etc.run(command); }
    // The address the server listens on.
    [[nodiscard]] const QString& serverAddress() const
    {
        return m_options.routed ? m_routedServerAddress : m_namespaces.serverAddress();
    }
    [[nodiscard]] const QString& serverTunnelAddress() const { return m_serverTunnelAddress; }
    [[nodiscard]] QString secondServerAddress() const { return QStringLiteral("10.%1.0.2").arg(m_options.subnet + 3); }
    // A host beyond the uplink (routed beds): on the server's loopback, reached through the
    // tunnel's default route or through the client's own.
    [[nodiscard]] static QString farHost() { return QStringLiteral("203.0.113.1"); }
    [[nodiscard]] const QString& caPem() const { return m_caPem; }

    // A client configuration for the server without its CA block, and the block itself.
    [[nodiscard]] QByteArray clientConfigBody(const QByteArray& extra = {}) const;
    [[nodiscard]] QByteArray caBlock() const;

    // Whether the client namespace has a tun interface.
    [[nodiscard]] bool tunnelExists() const;
    // How many openvpn processes run in the client namespace now.
    [[nodiscard]] int openvpnProcessesInTheClientNamespace() const;
    // The process ids of the openvpn processes in the client namespace.
    [[nodiscard]] QList<pid_t> clientOpenvpnProcesses() const;

    // Stops the server (all its sessions are gone with it), and starts it again on the same
    // configuration. Use gtest assertions (ASSERT_NO_FATAL_FAILURE).
    void stopServer();
    void startServerAgain();
    // The client's address on the veth moves to 10.<subnet>.0.<host> (as when the uplink gives the
    // laptop another address); with `routed`, the default route is put back as the network's
    // configuration would, in the same go (moveAddressInOneGo). Uses gtest assertions
    // (ASSERT_NO_FATAL_FAILURE).
    void moveClientAddress(int host);
    // The same onto another subnet of the link, 10.<subnet>.<network>.<host>/24, whose gateway
    // (with `routed`: the default route's) is the server side's 10.<subnet>.<network>.1, as when the
    // laptop joins another network. Network 0 is the bed's first. Uses gtest assertions.
    void moveClientAddress(int network, int host);
    // The same onto any subnet: `address` with `prefixLength` bits, the gateway `gateway` (on the
    // server side's end of the link, with the same prefix); a public or CGNAT subnet too.
    void moveClientAddressTo(const QString& address, int prefixLength, const QString& gateway);
    // The client's address on the veth now, with its prefix ("10.231.0.2/24").
    [[nodiscard]] QString clientAddressWithPrefix() const { return m_clientAddress + u'/' + QString::number(m_clientPrefix); }
    // The server side's end of the veth pair.
    [[nodiscard]] QString serverVeth() const;

    // Stores `config` as the helper's profile, as an older helper could have left it, connects
    // through `manager` and expects the start refused by the allow-list, openvpn never run and no
    // tunnel made; the stored profile is removed again. Uses gtest assertions: call it as
    // ASSERT_NO_FATAL_FAILURE(bed.expectStoredProfileRefusedAtStart(...)).
    void expectStoredProfileRefusedAtStart(platform::tunnel::VPNManager& manager, const QByteArray& config) const;

private:
    void makePki();
    void startServer();
    void startServerProcess(QProcess& process, const QString& config);

    Options m_options;
    QTemporaryDir m_dir;
    NamespacePair m_namespaces;
    PrivateEtc m_etc;
    QString m_serverTunnelAddress;
    QString m_routedServerAddress;
    QString m_clientAddress; // on the veth, where moveClientAddress put it
    int m_clientPrefix = 24;
    QStringList m_serverGateways; // the further gateways ("address/prefix") the server side has on the link
    QString m_socketPath;
    QString m_caPem;
    QProcess m_server;
    QProcess m_tcpServer;
    QProcess m_helper;
};

} // namespace tanvex::testing
