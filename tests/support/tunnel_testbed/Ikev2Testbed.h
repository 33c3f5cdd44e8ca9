#pragma once

#include "extension/ikev2/ViciMessage.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tanvex::testing {

// Two network namespaces joined by a veth pair: an IKEv2 responder (strongSwan's charon loaded
// with swanctl: a test CA and server certificate, EAP-MSCHAPv2 with one login, a virtual IP
// pool) in one; in the other a client-side charon and the packet-tunnel helper, which drives that
// charon over its VICI socket as it does in the program. Each charon has its own folder for its
// configuration, VICI socket, log and run files (its /run is that folder), so beds run side by
// side and nothing touches the system's strongSwan. Needs root, charon, swanctl, the EAP-MSCHAPv2
// plugin and /dev/net/tun; start() skips the test (GTEST_SKIP) where they are missing. Every wait
// is bounded; stop() (also run by the destructor) removes everything, after a failure too.
class Ikev2Testbed {
public:
    struct Options {
        char serverLetter = 'i'; // namespaces "tvx<letter><pid>"
        char clientLetter = 'k';
        // veth 10.<subnet>.0.0/24, address pool 10.<subnet + 1>.0.0/24 and fd00:<subnet + 1>::/120,
        // an address behind the responder 10.<subnet + 2>.0.1, reachable only through the tunnel
        int subnet = 241;
        QByteArray user = "alice";
        QByteArray password;
        // The name on the responder's certificate. The responder answers to any name the client
        // asks for and shows this certificate, so a client asking for another name must refuse.
        QString serverName = QStringLiteral("vpn.tanvex.test");
        // The responder's certificate is from a second test CA that the helper's bundle does not
        // hold; the client-side charon trusts that CA all the same, as when another connection on
        // the machine loaded it.
        bool otherAuthority = false;
        QString helperPath; // empty: no helper (only the two charons)
        // The client-side charon retransmits after 1 s and gives up after two retransmissions
        // (about 4 s in all, instead of charon's 165 s): a server that stopped answering is found
        // dead within seconds of asking it.
        bool quickRetransmits = false;
        // Both charons do IPsec in user space (over a tun device), as on kernels without ESP.
        bool userSpaceIpsec = false;
        // The namespaces are another bed's, made with the same letters and subnet (a tunnel bed's,
        // whose helper is then the one to drive the client-side charon): they are joined, not made,
        // and left to that bed.
        bool joinNamespaces = false;
        // The address pool's subnet and the subnet of the address behind the responder (0:
        // subnet + 1 and subnet + 2).
        int poolSubnet = 0;
        int behindSubnet = 0;
        // Whether the responder carries IPv6 (its pool of IPv6 addresses and ::/0); without, its
        // child SA carries 0.0.0.0/0 only.
        bool responderIpv6 = true;
        // The responder's own traffic selectors, where they are narrower than all of IPv4 (and
        // IPv6): "10.243.0.0/24", for example. Empty: the whole of each family it carries.
        QByteArray responderSelectors;
        // Further `ip` commands once the namespaces are joined (addresses, routes).
        QList<QStringList> links;
        // The client's default route goes through the responder's end of the link (made anew after
        // each move of the client's address), and the responder's namespace has
        // TunnelTestbed::farHost() on its loopback: a host beyond the uplink, reached through the
        // tunnel or outside it.
        bool defaultRoute = false;
        // More arguments for the helper.
        QStringList helperArguments;
        // The client-side charon's resolve plugin is on (as Debian sets charon up): it writes the name
        // server the responder assigns (nameServer()) into /etc/resolv.conf, in the mount namespace
        // that `mountsEnter` puts it in with the helper, whose /etc is the test's own (PrivateEtc):
        // one resolver file for both, never the machine's. Off: the plugin is off on both sides, and
        // the responder assigns no name server.
        bool clientResolves = false;
        // The command that puts the client-side charon and the helper in a mount namespace of the
        // test's own (PrivateEtc::enter); needed for clientResolves.
        QStringList mountsEnter;
    };

    explicit Ikev2Testbed(Options options);
    ~Ikev2Testbed();
    Ikev2Testbed(const Ikev2Testbed&) = delete;
    Ikev2Testbed& operator=(const Ikev2Testbed&) = delete;

    // The login the responder takes, when it is known only after the bed was made (before start()).
    void setLogin(QByteArray user, QByteArray password)
    {
        m_options.user = std::move(user);
        m_options.password = std::move(password);
    }
    // More arguments for the helper (before start()).
    void setHelperArguments(QStringList arguments) { m_options.helperArguments = std::move(arguments); }
    // Where the responder's VICI socket and the helper's certificate authorities will be.
    [[nodiscard]] QString responderVici() const { return path("responder/charon.vici"); }
    [[nodiscard]] QString caBundle() const { return path("pki/ca-bundle.crt"); }

    // Makes the namespaces and the PKI, starts the responder, the client-side charon and the
    // helper. Uses gtest assertions: call it as ASSERT_NO_FATAL_FAILURE(bed.start()) and return
    // when the test IsSkipped().
    void start();
    void stop();
    // Kills the helper at once (SIGKILL), as a crash would: it cleans nothing up.
    void killHelper();
    // Kills the responder at once (SIGKILL): it tells the client nothing and forgets its SAs.
    void killResponder();
    // Stops the responder as a server's restart does (SIGTERM): it ends its SAs as it goes.
    void stopResponder();
    // Starts the responder again as start() did, with no SA of before. Uses gtest assertions.
    void startResponderAgain();
    // Kills the client-side charon at once (SIGKILL), as a crash would.
    void killClientCharon();
    // Starts the client-side charon again as start() did, once it was killed. Uses gtest assertions.
    void startClientCharonAgain();
    // Stops the client-side charon (SIGSTOP), as a hung one: it takes connections and what is sent
    // on them, and answers nothing until it is let go on (SIGCONT, also by stop()).
    void pauseClientCharon(bool paused);
    // The client's address on the veth moves to 10.<subnet>.0.<host> (as when the uplink gives the
    // laptop another address); gtest assertions.
    void moveClientAddress(int host);
    // The same onto another subnet of the link, 10.<subnet>.<network>.<host>/24, whose gateway (the
    // way to the responder) is the responder side's 10.<subnet>.<network>.1, as when the laptop
    // joins another network. Network 0 is the bed's first. Uses gtest assertions.
    void moveClientAddress(int network, int host);
    // The same onto any subnet: `address` with `prefixLength` bits, the gateway `gateway` (on the
    // responder side's end of the link, with the same prefix); a public or CGNAT subnet too. The
    // address, the default route and the removal of the old address go in one go
    // (moveAddressInOneGo).
    void moveClientAddressTo(const QString& address, int prefixLength, const QString& gateway);
    // The client namespace's routes in charon's table (220), one per line.
    [[nodiscard]] QStringList clientRoutesInCharonsTable() const;
    // Starts the helper again as start() did, on the same folders; returns once it answers.
    void restartHelper();
    // The helper's process id; 0 once it has ended.
    [[nodiscard]] qint64 helperProcessId() const { return m_helper.processId(); }

    [[nodiscard]] QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }
    [[nodiscard]] const QString& clientNamespace() const { return m_namespaces.clientNamespace(); }
    [[nodiscard]] const QString& serverNamespace() const { return m_namespaces.serverNamespace(); }
    [[nodiscard]] const QString& responderAddress() const { return m_namespaces.serverAddress(); }
    // An address on the veth's subnet that nobody answers.
    [[nodiscard]] const QString& unreachableAddress() const { return m_unreachableAddress; }
    [[nodiscard]] const QString& addressBehindResponder() const { return m_behindAddress; }
    // The name server the responder assigns with clientResolverFile: the address behind it.
    [[nodiscard]] const QString& nameServer() const { return m_behindAddress; }
    // The network of the responder's IPv4 pool ("10.242.0.0/24"): where the tunnel's packets come from.
    [[nodiscard]] QString poolNetwork() const { return QStringLiteral("10.%1.0.0/24").arg(m_options.poolSubnet); }
    [[nodiscard]] const QString& serverName() const { return m_options.serverName; }
    // The subject of the CA that the helper's bundle holds.
    [[nodiscard]] static QString authoritySubject() { return QStringLiteral("CN=Tanvex Test IKEv2 CA"); }
    // The VICI socket of the client-side charon.
    [[nodiscard]] const QString& clientVici() const { return m_clientVici; }

    // swanctl against the client-side charon (for example "--list-sas").
    [[nodiscard]] RunResult clientSwanctl(const QStringList& args) const;
    // A VICI command to the client-side charon, and its answer.
    [[nodiscard]] common::Result<extension::vici::Section> clientCommand(const QByteArray& command,
                                                                         const extension::vici::Section& message) const;
    // What the client-side charon still holds besides its certificates: one line per IKE SA,
    // loaded connection, shared secret and authority. Empty when nothing is left.
    [[nodiscard]] QStringList clientLeftovers() const;
    // Whether the client namespace has an address of the responder's pool.
    [[nodiscard]] bool hasVirtualAddress() const;
    // One ping from the client namespace to the address behind the responder (a few tries).
    [[nodiscard]] bool pingsAcross() const;
    // The files that the helper and the client-side charon wrote (state, run files, VICI socket
    // folder, their logs) which contain `needle`.
    [[nodiscard]] QStringList clientFilesHolding(const QByteArray& needle) const;
    // The ends of the helper's and both charons' logs, for failure messages.
    [[nodiscard]] std::string logs() const;
    // Whether a charon log line contains `text` (side: "responder" or "client").
    [[nodiscard]] bool charonLogged(const char* side, const QByteArray& text) const;
    // A charon's whole log so far.
    [[nodiscard]] QByteArray charonLog(const char* side) const;

private:
    void makeNamespaces();
    void makePki();
    void writeCharonConfig(const char* side);
    void startCharon(const char* side, const QString& ns, QProcess& process);
    void loadResponder();
    void trustOtherAuthority();

    Options m_options;
    QTemporaryDir m_dir;
    NamespacePair m_namespaces;
    QString m_unreachableAddress;
    QString m_behindAddress;
    QString m_socketPath;
    QString m_clientVici;
    QString m_clientAddress; // on the veth, where moveClientAddress put it
    int m_clientPrefix = 24;
    QStringList m_serverGateways; // the further gateways ("address/prefix") the responder side has
    bool m_kernelEsp = false;
    QProcess m_responder;
    QProcess m_clientCharon;
    QProcess m_helper;
};

} // namespace tanvex::testing
