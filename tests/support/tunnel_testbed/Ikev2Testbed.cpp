/*
 * Builds an IKEv2 VPN from two network namespaces on one machine: a strongSwan responder in one,
 * the client's charon and the helper in the other. start() makes the namespaces, a throwaway PKI
 * and both charon configurations, then starts the responder, the client's charon and the helper in
 * that order, as later steps use what earlier ones left. The methods share one temporary folder
 * and the process members. Tests kill, pause, restart or move parts, then look at the result
 * through swanctl, VICI, `ip` and the logs. stop() takes the bed down in reverse, also from the
 * destructor.
 */
#include "tests/support/tunnel_testbed/Ikev2Testbed.h"

#include "extension/ikev2/ViciConnection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>
#include <tuple>

#include <unistd.h>

namespace tanvex::testing {
namespace {

const QString kIp = QStringLiteral("ip");
// Fixed paths, not searched for in PATH: start() skips the test when one of these files is absent.
const QString kCharon = QStringLiteral("/usr/lib/ipsec/charon");
const QString kSwanctl = QStringLiteral("/usr/sbin/swanctl");
const QString kMschapPlugin = QStringLiteral("/usr/lib/ipsec/plugins/libstrongswan-eap-mschapv2.so");

// A file that cannot be opened reads as empty, so log and failure messages can be put together
// before every process has written its file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the last `size` bytes, where the reason for a failure usually stands; a shorter text is
// returned whole.
std::string tail(const QByteArray& text, qsizetype size = 3000)
{
    return text.right(size).toStdString();
}

} // namespace

// The namespaces are built from m_options, not from the parameter, which has been moved from by
// then.
Ikev2Testbed::Ikev2Testbed(Options options)
    : m_options(std::move(options)), m_namespaces(m_options.serverLetter, m_options.clientLetter, m_options.subnet)
{
    if (m_options.poolSubnet == 0) {
        m_options.poolSubnet = m_options.subnet + 1;
    }
    if (m_options.behindSubnet == 0) {
        m_options.behindSubnet = m_options.subnet + 2;
    }
    m_unreachableAddress = QStringLiteral("10.%1.0.9").arg(m_options.subnet);
    m_behindAddress = QStringLiteral("10.%1.0.1").arg(m_options.behindSubnet);
    m_socketPath = m_dir.filePath(QStringLiteral("helper.sock"));
    m_clientVici = m_dir.filePath(QStringLiteral("client/charon.vici"));
    m_clientAddress = m_namespaces.clientAddress();
}

// A test that leaves early through a failed assertion still gets its processes stopped and its
// namespaces removed.
Ikev2Testbed::~Ikev2Testbed()
{
    stop();
}

// Call it from a test or fixture and check for a skip or a fatal failure afterwards: the gtest
// macros only return from this function, not from the caller.
void Ikev2Testbed::start()
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to create network namespaces";
    }
    // Checked before anything is created, so a machine without strongSwan skips the test with
    // nothing to take down.
    for (const QString& needed : {kCharon, kSwanctl, kMschapPlugin, QStringLiteral("/dev/net/tun")}) {
        if (!QFile::exists(needed)) {
            GTEST_SKIP() << "needs " << needed.toStdString()
                         << " (strongswan-charon, strongswan-swanctl, libcharon-extauth-plugins)";
        }
    }
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(!m_options.clientResolves || !m_options.mountsEnter.isEmpty())
        << "charon's resolve plugin would write the machine's resolver file";
    // charon and swanctl do not get their folders made for them here: the key, certificate and log
    // paths used below all lie in these.
    for (const char* folder : {"pki", "responder", "responder/run", "responder/swanctl", "responder/swanctl/x509",
                               "responder/swanctl/x509ca", "responder/swanctl/private", "client", "client/run"}) {
        ASSERT_TRUE(QDir().mkpath(path(folder)));
    }
    // Has to come before writeCharonConfig: it finds out whether the kernel can do ESP, which
    // decides on a plugin in both configurations.
    ASSERT_NO_FATAL_FAILURE(makeNamespaces());
    // GTEST_SKIP inside a helper method ends only that method, and ASSERT_NO_FATAL_FAILURE does
    // not see a skip. Without this check the bed would go on without its namespaces.
    if (::testing::Test::IsSkipped()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(makePki());
    ASSERT_NO_FATAL_FAILURE(writeCharonConfig("responder"));
    ASSERT_NO_FATAL_FAILURE(writeCharonConfig("client"));
    // writeCharonConfig can skip as well, when the client should resolve but the machine has
    // resolvconf.
    if (::testing::Test::IsSkipped()) {
        return;
    }
    // The responder is up and has its connection loaded before the client's side exists, so a
    // first initiation finds a server that can answer.
    ASSERT_NO_FATAL_FAILURE(startCharon("responder", m_namespaces.serverNamespace(), m_responder));
    ASSERT_NO_FATAL_FAILURE(loadResponder());
    ASSERT_NO_FATAL_FAILURE(startCharon("client", m_namespaces.clientNamespace(), m_clientCharon));
    // Needs the client's charon to be running, since the authority is loaded into it over its VICI
    // socket.
    if (m_options.otherAuthority) {
        ASSERT_NO_FATAL_FAILURE(trustOtherAuthority());
    }
    // An empty helper path gives a bed with both charons and no helper, for tests that drive the
    // client's charon directly.
    if (!m_options.helperPath.isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(restartHelper());
    }
}

// SIGKILL, so the helper gets no chance to take down its tunnel or tidy its state. The wait
// matters: restartHelper() asserts that the process has ended. Does nothing when it is not
// running.
void Ikev2Testbed::killHelper()
{
    if (m_helper.state() != QProcess::NotRunning) {
        m_helper.kill();
        m_helper.waitForFinished(kRealTimeLimitMs);
    }
}

// SIGKILL leaves the responder no time to tell the client that the connection is over; the client
// has to notice the silence itself.
void Ikev2Testbed::killResponder()
{
    if (m_responder.state() != QProcess::NotRunning) {
        m_responder.kill();
        m_responder.waitForFinished(kRealTimeLimitMs);
    }
}

void Ikev2Testbed::stopResponder()
{
    stopProcess(m_responder);
}

// Only after killResponder() or stopResponder(). Connections, pools and secrets loaded over VICI
// live in charon's memory, so they are loaded again; the keys and certificates in the bed's folder
// are reused, and the server's identity stays the same.
void Ikev2Testbed::startResponderAgain()
{
    ASSERT_EQ(m_responder.state(), QProcess::NotRunning);
    ASSERT_NO_FATAL_FAILURE(startCharon("responder", m_namespaces.serverNamespace(), m_responder));
    ASSERT_NO_FATAL_FAILURE(loadResponder());
}

// As with the helper, the process dies without any cleanup of its own, so what it had set up in
// the client's namespace is not removed by it.
void Ikev2Testbed::killClientCharon()
{
    if (m_clientCharon.state() != QProcess::NotRunning) {
        m_clientCharon.kill();
        m_clientCharon.waitForFinished(kRealTimeLimitMs);
    }
}

// Only after the earlier process has ended. The new one starts from the same configuration file
// and on the same VICI path, but with nothing loaded into it.
void Ikev2Testbed::startClientCharonAgain()
{
    ASSERT_EQ(m_clientCharon.state(), QProcess::NotRunning);
    ASSERT_NO_FATAL_FAILURE(startCharon("client", m_namespaces.clientNamespace(), m_clientCharon));
}

// A stopped charon keeps its process, sockets and kernel state but answers nothing, unlike a
// killed one, whose sockets close. QProcess still reports it as running, so `false` reaches it and
// lets it go on.
void Ikev2Testbed::pauseClientCharon(bool paused)
{
    // The process started is charon itself: nsenter, `ip netns exec`, unshare and the shell exec into
    // it.
    if (m_clientCharon.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_clientCharon.processId()), paused ? SIGSTOP : SIGCONT);
    }
}

void Ikev2Testbed::moveClientAddress(int host)
{
    moveClientAddress(0, host);
}

void Ikev2Testbed::moveClientAddress(int network, int host)
{
    moveClientAddressTo(QStringLiteral("10.%1.%2.%3").arg(m_options.subnet).arg(network).arg(host), 24,
                        QStringLiteral("10.%1.%2.1").arg(m_options.subnet).arg(network));
}

// Gives the client a new address while the tunnel may be up. The server's end first gets the
// gateway's address, because the client's new route needs a neighbour that answers for it; then
// the client's address is exchanged.
void Ikev2Testbed::moveClientAddressTo(const QString& address, int prefixLength, const QString& gateway)
{
    const QString onServer = gateway + u'/' + QString::number(prefixLength);
    // Each gateway is added once and remembered with its prefix length, since `ip addr add` fails
    // for an address that is already there. A client that moves away and back therefore finds its
    // gateway still in place.
    if (gateway != m_namespaces.serverAddress() && !m_serverGateways.contains(onServer)) {
        // The interface name carries the server's letter and this process's id: letter s and
        // process 4242 give tvxsv4242. It has to stay in step with the name the namespaces were
        // made with.
        const QStringList add{"-n", m_namespaces.serverNamespace(), "addr", "add", onServer, "dev",
                              QStringLiteral("tvx%1v%2").arg(QLatin1Char(m_options.serverLetter)).arg(::getpid())};
        const auto r = run(kIp, add);
        ASSERT_EQ(r.code, 0) << add.join(u' ').toStdString() << ": " << r.output.toStdString();
        m_serverGateways.append(onServer);
    }
    // On another subnet than the responder's, the default route is the way to it.
    const bool routeNeeded = gateway != m_namespaces.serverAddress() || m_options.defaultRoute;
    // The old address is named with its own prefix length, which may differ from the new one. An
    // empty gateway stands for "no default route needed".
    ASSERT_NO_FATAL_FAILURE(moveAddressInOneGo(clientNamespace(), m_namespaces.clientVeth(),
                                               m_clientAddress + u'/' + QString::number(m_clientPrefix),
                                               address + u'/' + QString::number(prefixLength),
                                               routeNeeded ? gateway : QString()));
    // Reached only when the move succeeded. The next move takes these values as the address to
    // remove, so they must describe what the interface really has.
    m_clientAddress = address;
    m_clientPrefix = prefixLength;
}

// Table 220 is strongSwan's own routing table, apart from the main one. `ip route` without -6
// lists IPv4 routes only, one per line.
QStringList Ikev2Testbed::clientRoutesInCharonsTable() const
{
    const auto r = run(kIp, {"-n", clientNamespace(), "route", "show", "table", "220"});
    return r.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Also the first start, called by start(). The helper must not be running. It gets the same socket
// path each time, so clients that connect again find the new process where the old one was.
void Ikev2Testbed::restartHelper()
{
    ASSERT_EQ(m_helper.state(), QProcess::NotRunning);
    // Appended to: the log of an earlier run stays for failure messages.
    ASSERT_NO_FATAL_FAILURE(startHelper(m_helper, m_namespaces.clientNamespace(), m_options.helperPath, m_socketPath,
                                        m_dir.path(),
                                        QStringList{"--vici", m_clientVici, "--ca-bundle", path("pki/ca-bundle.crt")} +
                                            m_options.helperArguments,
                                        path("helper.log"), m_options.mountsEnter));
}

// The reverse of start(): the helper ends while the client's charon still exists, and the
// namespaces go last, when the processes inside them have ended.
void Ikev2Testbed::stop()
{
    stopProcess(m_helper);
    // A process held by SIGSTOP does not act on a termination request until it is continued, so a
    // test that ended while charon was paused would otherwise stall here.
    pauseClientCharon(false);
    stopProcess(m_clientCharon);
    stopProcess(m_responder);
    m_namespaces.remove();
}

// Lays out the network: the addresses and routes go as extra `ip` commands to the namespaces
// object, which runs them with its own. Afterwards it tries out whether the kernel can do ESP.
void Ikev2Testbed::makeNamespaces()
{
    const QString& server = m_namespaces.serverNamespace();
    const QString& client = m_namespaces.clientNamespace();
    // The address behind the responder sits on the server's loopback interface, so only the server
    // itself can answer for it. With defaultRoute a far host is placed there too and the client
    // gets a default route, as on a real uplink. The caller's own links come last and can build on
    // all of these.
    const QList<QStringList> more =
        QList<QStringList>{
            {"-n", server, "addr", "add", m_behindAddress + QStringLiteral("/32"), "dev", "lo"},
            // Answers to the pool's addresses leave towards the client, as on a
            // server's default route.
            {"-n", server, "route", "add", "default", "via", m_namespaces.clientAddress()},
        } +
        (m_options.defaultRoute
             ? QList<QStringList>{{"-n", server, "addr", "add", TunnelTestbed::farHost() + QStringLiteral("/32"), "dev",
                                   "lo"},
                                  {"-n", client, "route", "add", "default", "via", responderAddress()}}
             : QList<QStringList>{}) +
        m_options.links;
    // Joining or making is the caller's choice; both get the same list of commands, so the network
    // looks alike either way.
    if (m_options.joinNamespaces) {
        ASSERT_NO_FATAL_FAILURE(m_namespaces.join(more));
    } else {
        ASSERT_NO_FATAL_FAILURE(m_namespaces.make(more));
    }
    if (::testing::Test::IsSkipped()) {
        return;
    }
    // Kernels without ESP (some virtual machines) get charon's user-space IPsec over a tun device.
    m_kernelEsp = run(kIp, {"-n", client, "xfrm", "state", "add", "src", m_namespaces.clientAddress(), "dst",
                            responderAddress(), "proto", "esp", "spi", "0x100", "mode", "tunnel", "aead",
                            "rfc4106(gcm(aes))", "0x0102030405060708090a0b0c0d0e0f1011121314", "128"})
                      .code == 0;
    // The state above was only a trial, with a fixed key, to see whether the kernel accepts it. It
    // is removed again so that charon starts with an empty table and the tests see no state that
    // is not the tunnel's.
    run(kIp, {"-n", client, "xfrm", "state", "flush"});
    // userSpaceIpsec forces the tun variant even where the kernel could do ESP; it cannot do the
    // opposite.
    m_kernelEsp = m_kernelEsp && !m_options.userSpaceIpsec;
}

// Makes a CA, a server key with its certificate and, on request, a second CA. The keys are written
// without a passphrase, because openssl and charon run unattended, and the certificates last two
// days, enough for a test run.
void Ikev2Testbed::makePki()
{
    const QString openssl = QStringLiteral("openssl");
    const auto ok = [](const RunResult& r) { return r.code == 0; };
    const QString name = m_options.serverName;
    ASSERT_TRUE(ok(run(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                 "-keyout", path("pki/ca.key"), "-out", path("pki/ca.crt"), "-days", "2", "-subj",
                                 "/CN=Tanvex Test IKEv2 CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                 "keyUsage=critical,keyCertSign,cRLSign"})));
    ASSERT_TRUE(ok(run(openssl, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                 "-keyout", path("responder/swanctl/private/server.key"), "-out",
                                 path("pki/server.csr"), "-subj", QStringLiteral("/CN=%1").arg(name)})));
    // The extensions go into a file of their own, as `openssl x509 -req` is given them through
    // -extfile. The server's name has to be in subjectAltName: the client checks the identity it
    // expects against the certificate.
    ASSERT_TRUE(writeFile(path("pki/server.ext"), QStringLiteral("basicConstraints=CA:FALSE\n"
                                                                 "keyUsage=critical,digitalSignature\n"
                                                                 "extendedKeyUsage=serverAuth,1.3.6.1.5.5.8.2.2\n"
                                                                 "subjectAltName=DNS:%1\n")
                                                      .arg(name)
                                                      .toUtf8()));
    // With otherAuthority the server's certificate is issued by a CA that the helper's bundle does
    // not hold, which lets a test see a valid certificate from the wrong authority.
    const QString issuer = path(m_options.otherAuthority ? "pki/other-ca" : "pki/ca");
    if (m_options.otherAuthority) {
        ASSERT_TRUE(
            ok(run(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                             "-keyout", path("pki/other-ca.key"), "-out", path("pki/other-ca.crt"), "-days", "2",
                             "-subj", "/CN=Tanvex Test Other CA", "-addext", "basicConstraints=critical,CA:TRUE",
                             "-addext", "keyUsage=critical,keyCertSign,cRLSign"})));
    }
    // The target folder and name are fixed by the responder's configuration: swanctl looks for
    // `certs = server.crt` in the x509 folder below SWANCTL_DIR.
    ASSERT_TRUE(ok(
        run(openssl, {"x509", "-req", "-in", path("pki/server.csr"), "-CA", issuer + QStringLiteral(".crt"), "-CAkey",
                      issuer + QStringLiteral(".key"), "-CAcreateserial", "-out",
                      path("responder/swanctl/x509/server.crt"), "-days", "2", "-extfile", path("pki/server.ext")})));
    // The test CA is copied even when the other CA issued the certificate, so the responder and
    // the helper's bundle both know the test CA in either case.
    ASSERT_TRUE(QFile::copy(path("pki/ca.crt"), path("responder/swanctl/x509ca/ca.crt")));
    // The helper's trusted authorities: only the test CA.
    ASSERT_TRUE(QFile::copy(path("pki/ca.crt"), path("pki/ca-bundle.crt")));
}

// Writes strongswan.conf for "responder" or "client". Both sides share most of it; name resolution
// and short retransmits apply to the client only. It reads m_kernelEsp, so the namespaces must
// have been made.
void Ikev2Testbed::writeCharonConfig(const char* side)
{
    const QString folder = path(side);
    // The number is a load priority: above the default of 1, the user-space plugin is loaded ahead
    // of the plugins with ordinary priority.
    const QByteArray kernel = m_kernelEsp ? QByteArray() : "        kernel-libipsec { load = 2 }\n";
    // charon's resolve plugin writes the name servers the responder assigns into /etc/resolv.conf of
    // its mount namespace, and calls resolvconf instead where it finds one: the machine's name
    // servers would change.
    const bool resolves = m_options.clientResolves && QByteArray(side) == "client";
    if (resolves && QFile::exists(QStringLiteral("/sbin/resolvconf"))) {
        GTEST_SKIP() << "charon's resolve plugin would call /sbin/resolvconf, not write the test's file";
    }
    const QByteArray resolve = resolves ? "        resolve {\n"
                                          "            load = yes\n"
                                          "            file = /etc/resolv.conf\n"
                                          "        }\n"
                                        : "        resolve { load = no }\n";
    // The wait grows by the base with each try: 1 s, 1.4 s, then 1.96 s. The client gives up on a
    // silent responder after about 4.4 s, where strongSwan's defaults take minutes.
    const QByteArray retransmits = m_options.quickRetransmits && QByteArray(side) == "client"
                                       ? "    retransmit_timeout = 1\n    retransmit_base = 1.4\n"
                                         "    retransmit_tries = 2\n"
                                       : QByteArray();
    // The system's plugin files are included first, as later settings win in strongswan.conf: the
    // bed's own vici, resolve and stroke entries replace the system's. Each side has its own VICI
    // socket and log, so two charons can run at once. flush_line writes each log line out
    // immediately, which charonLogged() depends on when it is asked while charon runs.
    const QByteArray config = "# strongSwan as on the system, with its own socket, log and plugins kept from\n"
                              "# touching files outside this folder.\n"
                              "charon {\n"
                              "    load_modular = yes\n" +
                              retransmits +
                              "    plugins {\n"
                              "        include /etc/strongswan.d/charon/*.conf\n"
                              "        vici { socket = unix://" +
                              QFile::encodeName(folder) + "/charon.vici }\n" + kernel + resolve +
                              "        stroke { load = no }\n"
                              "    }\n"
                              "    filelog {\n"
                              "        bed {\n"
                              "            path = " +
                              QFile::encodeName(folder) +
                              "/charon.log\n"
                              "            default = 1\n"
                              "            ike = 2\n"
                              "            cfg = 2\n"
                              "            flush_line = yes\n"
                              "            time_format = %T\n"
                              "        }\n"
                              "    }\n"
                              "    syslog { daemon { default = -1 } }\n"
                              "}\n"
                              "swanctl { load = random nonce openssl pem pkcs1 pkcs8 x509 pubkey }\n";
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/strongswan.conf"), config));
}

// Starts charon for one side inside `ns` and returns once its VICI socket accepts connections, so
// commands can follow at once. writeCharonConfig() must have written that side's configuration.
void Ikev2Testbed::startCharon(const char* side, const QString& ns, QProcess& process)
{
    const QString folder = path(side);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("STRONGSWAN_CONF"), folder + QStringLiteral("/strongswan.conf"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Replaced at each start, unlike a log that is appended to; it catches what charon prints
    // before its own log file is open.
    process.setStandardOutputFile(folder + QStringLiteral("/charon.out"));
    // charon keeps its pid file and its other sockets in /run: a private mount of the folder there.
    // The client's resolves in the helper's mount namespace (a copy of it: the helper's /etc).
    QStringList command = QByteArray(side) == "client" ? m_options.mountsEnter : QStringList();
    // After `sh -c`, the word "charon" becomes $0, the run folder $1 and charon's path $2. Passed
    // as arguments, the paths need no quoting inside the script. The mount is made after `unshare
    // --mount`, so the machine's own /run stays as it is and the two charons do not meet over one
    // pid file.
    command.append({kIp, "netns", "exec", ns, "unshare", "--mount", "sh", "-c",
                    "mount --bind \"$1\" /run && exec \"$2\"", "charon", folder + QStringLiteral("/run"), kCharon});
    // The program is `ip`, or the first word of mountsEnter when the client enters another mount
    // namespace first.
    process.start(command.first(), command.mid(1));
    ASSERT_TRUE(process.waitForStarted(kRealTimeLimitMs));
    const QString vici = folder + QStringLiteral("/charon.vici");
    QString why;
    // The process state is checked as well, since charon can end soon after its start; the output
    // and the log then go into the failure message.
    const bool up = waitForListener(process, vici, why);
    ASSERT_TRUE(up && process.state() == QProcess::Running)
        << "the " << side << " charon did not come up (" << why.toStdString() << "):\n"
        << tail(readFile(folder + QStringLiteral("/charon.out"))) << tail(readFile(folder + "/charon.log"));
}

// Writes swanctl.conf and has swanctl load it into the running responder. Needed after each start
// of the responder's charon, which keeps none of it.
void Ikev2Testbed::loadResponder()
{
    // The login is put between quotes without escaping, so a quote or line break in it would
    // change the file's structure.
    static const QRegularExpression plainLogin(QStringLiteral("^[A-Za-z0-9._@-]+$"));
    ASSERT_TRUE(plainLogin.match(QString::fromUtf8(m_options.user)).hasMatch())
        << "the test login goes into swanctl.conf as it is";
    // With clientResolves, the name server the client is given is the address behind the responder.
    const QByteArray addresses = "addrs = 10." + QByteArray::number(m_options.poolSubnet) + ".0.0/24";
    const QByteArray pool4 = m_options.clientResolves ? "    pool4 {\n        " + addresses +
                                                            "\n        dns = " + nameServer().toLatin1() + "\n    }\n"
                                                      : "    pool4 { " + addresses + " }\n";
    // The password is written in hex, so any byte can be in it: "pass" becomes 0x70617373. The
    // local selectors are the caller's if given, else all of IPv4, with all of IPv6 added when
    // responderIpv6 is set. pool6 is defined in each case but only handed out when the
    // connection's pools name it.
    const QByteArray config = "connections {\n"
                              "    responder {\n"
                              "        version = 2\n"
                              "        local_addrs = " +
                              responderAddress().toLatin1() +
                              "\n"
                              "        pools = " +
                              (m_options.responderIpv6 ? QByteArray("pool4, pool6") : QByteArray("pool4")) +
                              "\n"
                              "        local {\n"
                              "            auth = pubkey\n"
                              "            certs = server.crt\n"
                              "            id = %any\n"
                              "        }\n"
                              "        remote {\n"
                              "            auth = eap-mschapv2\n"
                              "            eap_id = %any\n"
                              "        }\n"
                              "        children {\n"
                              "            responder {\n"
                              "                local_ts = " +
                              (!m_options.responderSelectors.isEmpty() ? m_options.responderSelectors
                               : m_options.responderIpv6               ? QByteArray("0.0.0.0/0, ::/0")
                                                                       : QByteArray("0.0.0.0/0")) +
                              "\n"
                              "            }\n"
                              "        }\n"
                              "    }\n"
                              "}\n"
                              "pools {\n" +
                              pool4 + "    pool6 { addrs = fd00:" + QByteArray::number(m_options.poolSubnet) +
                              "::/120 }\n"
                              "}\n"
                              "secrets {\n"
                              "    eap-user {\n"
                              "        id = \"" +
                              m_options.user +
                              "\"\n"
                              "        secret = 0x" +
                              m_options.password.toHex() +
                              "\n"
                              "    }\n"
                              "}\n";
    const QString file = path("responder/swanctl/swanctl.conf");
    ASSERT_TRUE(writeFile(file, config));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcess swanctl;
    auto env = QProcessEnvironment::systemEnvironment();
    // swanctl finds the certificate, the CA and the private key in the x509, x509ca and private
    // folders below this one, not in the system's.
    env.insert(QStringLiteral("SWANCTL_DIR"), path("responder/swanctl"));
    env.insert(QStringLiteral("STRONGSWAN_CONF"), path("responder/strongswan.conf"));
    swanctl.setProcessEnvironment(env);
    swanctl.setProcessChannelMode(QProcess::MergedChannels);
    swanctl.start(kSwanctl,
                  {"--load-all", "--file", file, "--uri", QStringLiteral("unix://") + path("responder/charon.vici")});
    ASSERT_TRUE(swanctl.waitForFinished(kRealTimeLimitMs));
    const QByteArray out = swanctl.readAll();
    ASSERT_TRUE(swanctl.exitStatus() == QProcess::NormalExit && swanctl.exitCode() == 0)
        << "swanctl could not load the responder:\n"
        << out.toStdString();
}

// Loads the second CA into the client's charon only, so charon itself accepts the server's
// certificate while the helper's bundle still lacks its issuer.
void Ikev2Testbed::trustOtherAuthority()
{
    extension::vici::Section cert;
    cert.set("type", "X509").set("flag", "CA").set("data", readFile(path("pki/other-ca.crt")));
    const auto loaded = clientCommand("load-cert", cert);
    ASSERT_TRUE(loaded) << "the client-side charon refused the other CA: " << loaded.error().message.toStdString();
}

// Runs swanctl against the client's charon and returns its exit code with stdout and stderr
// together. A start that fails, a timeout and a crash all give -1, which swanctl itself cannot
// return.
RunResult Ikev2Testbed::clientSwanctl(const QStringList& args) const
{
    QProcess swanctl;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("STRONGSWAN_CONF"), path("client/strongswan.conf"));
    env.insert(QStringLiteral("SWANCTL_DIR"), path("client"));
    swanctl.setProcessEnvironment(env);
    swanctl.setProcessChannelMode(QProcess::MergedChannels);
    swanctl.start(kSwanctl, args + QStringList{"--uri", QStringLiteral("unix://") + m_clientVici});
    if (!swanctl.waitForStarted(kRealTimeLimitMs)) {
        return {-1, QStringLiteral("cannot start swanctl")};
    }
    if (!swanctl.waitForFinished(kRealTimeLimitMs)) {
        swanctl.kill();
        swanctl.waitForFinished(2000);
        return {-1, QStringLiteral("swanctl did not finish")};
    }
    // exitCode() means nothing after a crash, so the exit status is asked first.
    return {swanctl.exitStatus() == QProcess::NormalExit ? swanctl.exitCode() : -1,
            QString::fromUtf8(swanctl.readAll())};
}

// Lists what charon still holds after a tunnel has ended; an empty list means that nothing was
// found. A query that fails adds a line of its own, so a charon that does not answer cannot pass
// for an empty one.
QStringList Ikev2Testbed::clientLeftovers() const
{
    QStringList out;
    for (const char* what : {"--list-sas", "--list-conns"}) {
        const auto r = clientSwanctl({QLatin1String(what), "--raw"});
        if (r.code != 0) {
            out << QStringLiteral("swanctl %1 failed: %2").arg(QLatin1String(what), r.output);
            continue;
        }
        // One "list-sa event {...}" / "list-conn event {...}" line per SA or connection.
        for (const auto& line : r.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Keeps only the event lines; the closing reply, which comes even when there is
            // nothing to list, would otherwise count as a leftover.
            if (line.contains(QLatin1String(" event "))) {
                out << QStringLiteral("%1: %2").arg(QLatin1String(what), line);
            }
        }
    }
    // Shared secrets and authorities loaded over VICI (swanctl has no listing of its own for the
    // secrets; the bed loads no authority of its own).
    for (const auto& [command, key, what] : {std::tuple{"get-shared", "keys", "shared secret"},
                                             std::tuple{"get-authorities", "authorities", "authority"}}) {
        const auto answer = clientCommand(command, {});
        if (!answer) {
            out << QStringLiteral("%1 failed: %2").arg(QLatin1String(command), answer.error().message);
            continue;
        }
        // An answer without the list yields a null pointer and adds nothing.
        if (const auto* names = answer->items(key)) {
            for (const auto& name : *names) {
                out << QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(name));
            }
        }
    }
    return out;
}

// Sends one command over a connection made for it and runs the event loop until the answer comes.
// The outer optional tells "nothing yet" from an answer that is an error: charon's own error is
// returned as it is, and "no answer" only when the wait runs out.
common::Result<extension::vici::Section> Ikev2Testbed::clientCommand(const QByteArray& command,
                                                                     const extension::vici::Section& message) const
{
    extension::vici::ViciConnection vici(m_clientVici);
    std::optional<common::Result<extension::vici::Section>> answer;
    // Under the one bound of the tunnel tests (an initiation takes as long as the server does).
    vici.request(
        command, message, [&](common::Result<extension::vici::Section> r) { answer = std::move(r); }, kRealTimeLimitMs);
    if (!waitUntil([&] { return answer.has_value(); })) {
        return common::failure(common::ErrorKind::Io, QStringLiteral("no answer"));
    }
    return std::move(*answer);
}

// With pool subnet 51 it looks for " 10.51.0.": the leading space keeps 110.51.0.x out and the
// dots keep out longer numbers. A failed `ip` command counts as no address.
bool Ikev2Testbed::hasVirtualAddress() const
{
    const auto r = run(kIp, {"-n", clientNamespace(), "-o", "addr", "show"});
    return r.code == 0 && r.output.contains(QStringLiteral(" 10.%1.0.").arg(m_options.poolSubnet));
}

// One answer out of five tries is enough, as the first packets can be lost while the tunnel
// settles. Each try waits up to two seconds, so a dead tunnel takes about ten.
bool Ikev2Testbed::pingsAcross() const
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (run(kIp, {"netns", "exec", clientNamespace(), "ping", "-c", "1", "-W", "2", m_behindAddress}).code == 0) {
            return true;
        }
    }
    return false;
}

QStringList Ikev2Testbed::clientFilesHolding(const QByteArray& needle) const
{
    QStringList found;
    const QStringList roots{path("client"), path("helper-state"), path("helper-run"), path("helper.log")};
    for (const QString& root : roots) {
        QStringList files;
        // A root can be a single file or a folder; one that does not exist falls to the iterator,
        // which then finds nothing.
        if (QFileInfo(root).isFile()) {
            files << root;
        } else {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                files << it.next();
            }
        }
        for (const QString& file : files) {
            // QDir::System also lists sockets and pipes. They are passed over, because opening a
            // pipe to read could block the test.
            if (QFileInfo(file).isFile() && readFile(file).contains(needle)) {
                found << file;
            }
        }
    }
    return found;
}

// For failure messages: the last 3000 bytes of each log, with an empty section for one that was
// not written.
std::string Ikev2Testbed::logs() const
{
    return "--- helper:\n" + tail(readFile(path("helper.log"))) + "\n--- client charon:\n" +
           tail(readFile(path("client/charon.log"))) + "\n--- responder:\n" +
           tail(readFile(path("responder/charon.log")));
}

// Searches the whole log, not just what is new, so a text from before a restart or an earlier
// connection can match too.
bool Ikev2Testbed::charonLogged(const char* side, const QByteArray& text) const
{
    return charonLog(side).contains(text);
}

// `side` is the folder's name, "client" or "responder". To look only at later lines, a test can
// note the size first and compare from there.
QByteArray Ikev2Testbed::charonLog(const char* side) const
{
    return readFile(m_dir.filePath(QStringLiteral("%1/charon.log").arg(QLatin1String(side))));
}

} // namespace tanvex::testing
