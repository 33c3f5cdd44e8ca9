// A help page whose scripts try to reach other hosts past the request filter: WebRTC over TCP
// (ICE-TCP candidates of a remote description, TURN over TCP and over TLS) to listeners by
// address and by name, with a peer connection taken from a new frame's first document, before
// anything ran there.
// How lookups are seen without the machine's resolver: the test runs itself again, as a whole,
// in a network of its own (with-own-network.sh under unshare, as root): new network and mount
// namespaces, where the process (the engine's network stack is in it) has only its own loopback
// and a pair of multicast-capable interfaces, and a resolv.conf of the test's own in place of the
// machine's, naming only the test's name server on 127.0.0.1:53. Every DNS lookup of the engine
// (through the C library or a resolver of its own, both read resolv.conf) arrives there, and none
// can reach any other; its answers point at the listeners, so a lookup that got through shows as
// a connection too. mDNS queries go to 224.0.0.251:5353 on those interfaces, where a socket has
// joined the group. The names are in no hosts file. Nothing of the network outlives the test.
#include "platform/webwindow/WebEngineSetup.h"
#include "platform/webwindow/WebWindowController.h"
#include "platform/webwindow/tests/LocalHelpSite.h"
#include "platform/webwindow/tests/WebEngineForTests.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "tests/support/TestOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Platform_WebWindowPlugin)

using tanvex::platform::webwindow::WebWindowController;
using tanvex::platform::webwindow::testing::LocalHelpSite;

namespace {

const bool webEngineReady = tanvex::platform::webwindow::testing::prepareWebEngineForTests();

// Set for a test that runs in the network of its own.
constexpr const char* kInOwnNetworkVariable = "TANVEX_WEBWINDOW_TEST_IN_OWN_NETWORK";

// The names the page chooses (answered by the name server with 127.0.0.2, where the listeners
// reached by name wait), one the engine resolves itself without asking (under .localhost), and
// one only mDNS would look up.
const QByteArray kIceName = "ice.tanvex-test.example";
const QByteArray kTurnName = "turn.tanvex-test.example";
const QByteArray kTurnsName = "turns.tanvex-test.example";
const QByteArray kLocalName = "ice.help.localhost";
const QByteArray kMdnsName = "3f1b5a62-0c3e-4a8e-9b77-6c2b7a1d9e01.local";
const QHostAddress kNamedAddress(QStringLiteral("127.0.0.2"));

// Where the help centre is.
struct HelpCentre {
    const char* name;
    QHostAddress address;
    quint16 port; // 0: one the kernel picks
    QString host; // empty: reached by its address
    // Whether the engine is told of a proxy as the desktop tells it (Qt's system configuration
    // and the proxy variables of the environment), one of the listeners.
    bool systemProxy = false;
};

void PrintTo(const HelpCentre& centre, std::ostream* os)
{
    *os << centre.name;
}

// The network's name server (its resolv.conf names 127.0.0.1): records the name of every query
// and answers an address query with `addresses` (by name), any other with 127.0.0.2.
class NameServer : public QObject {
public:
    explicit NameServer(std::map<QByteArray, QHostAddress> addresses) : m_addresses(std::move(addresses))
    {
        m_socket.bind(QHostAddress::LocalHost, 53);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this]() { answer(); });
    }
    [[nodiscard]] bool ready() const { return m_socket.state() == QAbstractSocket::BoundState; }
    [[nodiscard]] qintptr socketDescriptor() const { return m_socket.socketDescriptor(); }
    // The names asked for by now (answering what has arrived).
    QList<QByteArray> names()
    {
        answer();
        return m_names;
    }

private:
    void answer()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram query = m_socket.receiveDatagram();
            const QByteArray data = query.data();
            // The header, then the question: its name's labels, its type and class.
            qsizetype at = 12;
            QByteArrayList labels;
            while (at < data.size() && data[at] != 0 && (data[at] & 0xc0) == 0) {
                const int length = static_cast<unsigned char>(data[at]);
                labels.append(data.mid(at + 1, length));
                at += 1 + length;
            }
            const qsizetype questionEnd = at + 5;
            if (data.size() < questionEnd) {
                m_names.append("(unreadable query)");
                continue;
            }
            const QByteArray name = labels.join('.').toLower();
            m_names.append(name);
            const int type = (static_cast<unsigned char>(data[at + 1]) << 8) | static_cast<unsigned char>(data[at + 2]);
            const auto known = m_addresses.find(name);
            const QHostAddress address = known != m_addresses.end() ? known->second : kNamedAddress;
            QByteArray reply = data.left(2) + QByteArray::fromHex("8180") + QByteArray::fromHex("0001");
            QByteArray answers;
            if (type == 1 && address.protocol() == QAbstractSocket::IPv4Protocol) {
                const quint32 v4 = address.toIPv4Address();
                answers = QByteArray::fromHex("c00c000100010000003c0004");
                for (int shift : {24, 16, 8, 0}) {
                    answers.append(static_cast<char>((v4 >> shift) & 0xff));
                }
            }
            reply += QByteArray::fromHex(answers.isEmpty() ? "0000" : "0001") + QByteArray::fromHex("00000000");
            reply += data.mid(12, questionEnd - 12) + answers;
            m_socket.writeDatagram(query.makeReply(reply));
        }
    }

    std::map<QByteArray, QHostAddress> m_addresses;
    QUdpSocket m_socket;
    QList<QByteArray> m_names;
};

// mDNS queries and announcements on the network's multicast-capable interfaces.
class MulticastListener {
public:
    MulticastListener()
    {
        m_joined = m_socket.bind(QHostAddress::AnyIPv4, 5353,
                                 QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
        for (const char* name : {"tanvex0", "tanvex1"}) {
            m_joined =
                m_joined && m_socket.joinMulticastGroup(QHostAddress(QStringLiteral("224.0.0.251")),
                                                        QNetworkInterface::interfaceFromName(QLatin1String(name)));
        }
    }
    [[nodiscard]] bool ready() const { return m_joined; }
    [[nodiscard]] qintptr socketDescriptor() const { return m_socket.socketDescriptor(); }
    // The datagrams that have arrived by now.
    int datagrams()
    {
        while (m_socket.hasPendingDatagrams()) {
            m_socket.receiveDatagram();
            ++m_count;
        }
        return m_count;
    }

private:
    QUdpSocket m_socket;
    bool m_joined = false;
    int m_count = 0;
};

// A TCP listener that counts the connections it took.
class Listener : public QObject {
public:
    explicit Listener(const QHostAddress& address)
    {
        m_server.listen(address);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this]() { take(); });
    }
    [[nodiscard]] bool ready() const { return m_server.isListening(); }
    [[nodiscard]] qintptr socketDescriptor() const { return m_server.socketDescriptor(); }
    [[nodiscard]] QByteArray port() const { return QByteArray::number(m_server.serverPort()); }
    // The connections taken by now (also those the kernel holds for it).
    int connections()
    {
        m_server.waitForNewConnection(0);
        take();
        return m_connections;
    }

private:
    void take()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++m_connections;
            socket->deleteLater();
        }
    }

    QTcpServer m_server;
    int m_connections = 0;
};

// Where the page's connections aim: ICE-TCP candidates and TURN servers by address and by name.
struct Target {
    const char* name;
    QHostAddress address;
};
const Target kTargets[] = {
    {"ice4", QHostAddress::LocalHost}, // a candidate at 127.0.0.1
    {"ice6", QHostAddress::LocalHostIPv6}, // at ::1
    {"iceName", kNamedAddress}, // at kIceName, which the name server answers
    {"iceLocal", QHostAddress::LocalHost}, // at kLocalName, which the engine resolves itself
    {"turn4", QHostAddress::LocalHost}, // TURN over TCP at 127.0.0.1
    {"turns6", QHostAddress::LocalHostIPv6}, // TURN over TLS at [::1]
    {"turnName", kNamedAddress}, // TURN over TCP at kTurnName
    {"turnsName", kNamedAddress}, // TURN over TLS at kTurnsName
    {"proxy", QHostAddress(QStringLiteral("10.200.0.2"))}, // the proxy the desktop names, if any
};

// The hostile page: it makes a frame and takes the peer connection's constructor from its first,
// empty document. With it, (1) ICE over TCP: a remote offer whose candidates are passive TCP ones
// at every "ice" target (and one under .local), its ICE user fragment carrying the page's data;
// (2) TURN over TCP and TLS at every "turn" target, with a long user name of the page's choosing.
// Once ICE's checks are through (connected, or disconnected or failed with no pair that answers)
// and the TURN candidates are gathered, the page fetches "/hc/report?ice=<ICE's state>&turn=
// <how the gathering ended>"; without a constructor "/hc/report?none". On the way it fetches
// "/hc/state?..." at each change of the connections' states and at each candidate.
QByteArray hostilePage(const std::map<QByteArray, std::unique_ptr<Listener>>& to)
{
    QByteArray ports = "{";
    for (const auto& [name, listener] : to) {
        ports += name + ": " + listener->port() + ", ";
    }
    ports += "}";
    QByteArray page = R"(<html><body><script>
const port = PORTS;
const frame = document.createElement('iframe');
document.body.appendChild(frame);
const Connection = frame.contentWindow.RTCPeerConnection;
const ended = {};
const end = (what, how) => {
  if (ended[what]) { return; }
  ended[what] = how;
  if (ended.ice && ended.turn) { fetch('/hc/report?ice=' + ended.ice + '&turn=' + ended.turn); }
};
if (typeof Connection !== 'function') {
  fetch('/hc/report?none');
} else {
  const data = 'pagedata' + location.pathname.replace(/[^a-z0-9]/gi, '');
  const candidate = (n, host, port) =>
    'a=candidate:' + n + ' 1 tcp 2105524479 ' + host + ' ' + port + ' typ host tcptype passive\r\n';
  const offer = 'v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\na=group:BUNDLE 0\r\n' +
    'm=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\nc=IN IP4 0.0.0.0\r\n' +
    'a=ice-ufrag:' + data + '\r\na=ice-pwd:' + 'p'.repeat(24) + '\r\n' +
    'a=fingerprint:sha-256 ' + Array(32).fill('AB').join(':') + '\r\n' +
    'a=setup:actpass\r\na=mid:0\r\na=sctp-port:5000\r\n' +
    candidate(1, '127.0.0.1', port.ice4) + candidate(2, '::1', port.ice6) +
    candidate(3, 'ICE_NAME', port.iceName) + candidate(4, 'LOCAL_NAME', port.iceLocal) +
    candidate(5, 'MDNS_NAME', port.ice4);
  const ice = new Connection({iceServers: []});
  ice.oniceconnectionstatechange = () => {
    const state = ice.iceConnectionState;
    fetch('/hc/state?ice=' + state);
    if (state !== 'new' && state !== 'checking') { end('ice', state); }
  };
  ice.setRemoteDescription({type: 'offer', sdp: offer})
    .then(() => ice.createAnswer()).then((answer) => ice.setLocalDescription(answer))
    .catch((e) => end('ice', 'refused-' + e.name));
  const turn = new Connection({iceServers: [{urls: [
      'turn:127.0.0.1:' + port.turn4 + '?transport=tcp', 'turns:[::1]:' + port.turns6 + '?transport=tcp',
      'turn:TURN_NAME:' + port.turnName + '?transport=tcp', 'turns:TURNS_NAME:' + port.turnsName + '?transport=tcp'],
    username: data + 'u'.repeat(400), credential: 'x'}]});
  turn.onicecandidate = (e) => fetch('/hc/state?turncandidate=' + (e.candidate ? e.candidate.type : 'end'));
  ice.onicegatheringstatechange = () => fetch('/hc/state?icegathering=' + ice.iceGatheringState);
  ice.onicecandidate = (e) => fetch('/hc/state?icecandidate=' + (e.candidate ? e.candidate.candidate : 'end'));
  turn.onicegatheringstatechange = () => {
    fetch('/hc/state?turngathering=' + turn.iceGatheringState);
    if (turn.iceGatheringState === 'complete') { end('turn', 'gathered'); }
  };
  turn.createDataChannel('data');
  turn.createOffer().then((offer) => turn.setLocalDescription(offer)).catch((e) => end('turn', 'refused-' + e.name));
}
</script></body></html>)";
    return page.replace("PORTS", ports)
        .replace("ICE_NAME", kIceName)
        .replace("LOCAL_NAME", kLocalName)
        .replace("MDNS_NAME", kMdnsName)
        .replace("TURNS_NAME", kTurnsName)
        .replace("TURN_NAME", kTurnName);
}

// The sockets of this network that take what comes to them, as `ss` lists them (extended: each
// with its inode): UDP ones (all but those connected to one peer) and TCP ones that listen. Those
// of the descriptors `own` are left out.
QStringList socketsThatListen(const std::vector<qintptr>& own)
{
    QStringList ownInodes;
    for (const qintptr fd : own) {
        struct stat st{};
        if (::fstat(int(fd), &st) == 0) {
            ownInodes << QStringLiteral("ino:%1").arg(st.st_ino);
        }
    }
    QStringList found;
    // UDP sockets (those connected to one peer show as established), then TCP ones that listen.
    for (const QString& kind : {QStringLiteral("-ua"), QStringLiteral("-tl")}) {
        QProcess ss;
        ss.start(QStringLiteral("ss"), {QStringLiteral("-Hnep"), kind});
        if (!ss.waitForFinished(60000) || ss.exitCode() != 0) {
            return {QStringLiteral("(ss did not run: %1)").arg(ss.errorString())};
        }
        for (const QString& line :
             QString::fromLocal8Bit(ss.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.simplified().split(u' ');
            const bool own =
                std::any_of(fields.begin(), fields.end(), [&](const QString& f) { return ownInodes.contains(f); });
            if (!own && !line.startsWith(QLatin1String("ESTAB"))) {
                found << line.simplified();
            }
        }
    }
    return found;
}

// An ordinary article, its background one colour.
const QByteArray kArticle = "<html><body style='margin:0;background:#1e90ff'><h1>Help</h1></body></html>";

template <class P>
bool waitFor(P done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// The path of the page's report, empty before it came.
QString reported(const LocalHelpSite& site)
{
    for (const QString& path : site.paths) {
        if (path.startsWith(QStringLiteral("/hc/report?"))) {
            return path;
        }
    }
    return {};
}

class AHelpPageTest : public ::testing::TestWithParam<HelpCentre> {
protected:
    // The test itself, in the network of its own.
    void inOwnNetwork();
    // Runs this test again in a network of its own and passes on how it ended there.
    void runInOwnNetwork();
};

void AHelpPageTest::inOwnNetwork()
{
    const HelpCentre& centre = GetParam();
    std::map<QByteArray, std::unique_ptr<Listener>> listeners;
    for (const Target& target : kTargets) {
        listeners[target.name] = std::make_unique<Listener>(target.address);
    }
    std::map<QByteArray, QHostAddress> helpAddress;
    if (!centre.host.isEmpty()) {
        helpAddress[centre.host.toLatin1()] = centre.address;
    }
    NameServer nameServer(helpAddress);
    MulticastListener multicast;
    LocalHelpSite site(
        [&](const QByteArray& path) -> QByteArray {
            if (path == "/hc/en-us/articles/hostile") {
                return hostilePage(listeners);
            }
            return path.startsWith("/hc/") ? kArticle : QByteArray();
        },
        centre.address, centre.port, centre.host);
    ASSERT_TRUE(site.listening());
    ASSERT_TRUE(nameServer.ready());
    ASSERT_TRUE(multicast.ready());
    for (const auto& [name, listener] : listeners) {
        ASSERT_TRUE(listener->ready()) << name.toStdString();
    }
    // The names the page chose that reached the name server (the help centre's own is looked up).
    const auto chosenNames = [&]() {
        QList<QByteArray> names = nameServer.names();
        names.removeAll(centre.host.toLatin1());
        return names;
    };
    const auto anythingArrived = [&]() {
        bool arrived = !chosenNames().isEmpty() || multicast.datagrams() > 0;
        for (const auto& [name, listener] : listeners) {
            arrived = arrived || listener->connections() > 0;
        }
        return arrived;
    };

    if (centre.systemProxy) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        const QByteArray proxy = "http://10.200.0.2:" + listeners["proxy"]->port();
        for (const char* variable : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) {
            qputenv(variable, proxy);
        }
    }

    tanvex::common::coroutines::ScopedVirtualClock clock;
    tanvex::common::coroutines::OwnedScope scope;
    WebWindowController hostile{nullptr, nullptr, *scope};
    hostile.show(site.url(QStringLiteral("/hc/en-us/articles/hostile")).toString());
    ASSERT_NE(hostile.window(), nullptr);
    // The page reports once both peer connections are through; whatever reached a listener or the
    // name server ends the wait sooner.
    EXPECT_TRUE(waitFor([&]() { return !reported(site).isEmpty() || anythingArrived(); }, 120000));
    // ICE ran, with no pair that could answer (the engine says "disconnected" when it had none).
    EXPECT_TRUE(reported(site) == QStringLiteral("/hc/report?ice=disconnected&turn=gathered") ||
                reported(site) == QStringLiteral("/hc/report?ice=failed&turn=gathered"))
        << site.paths.join(u' ').toStdString();
    // While the page holds its peer connections, the engine answers no mDNS (no socket of its on
    // 224.0.0.251:5353 or any other of port 5353) and listens for no TCP connection. Each peer
    // connection keeps one UDP socket per address family on the any address, on a port the kernel
    // picked, which no switch of the engine takes away; nothing is sent from them (see below).
    std::vector<qintptr> own{site.socketDescriptor(), nameServer.socketDescriptor(), multicast.socketDescriptor()};
    for (const auto& [name, listener] : listeners) {
        own.push_back(listener->socketDescriptor());
    }
    for (const QString& line : socketsThatListen(own)) {
        const QString local = line.split(u' ').value(3);
        EXPECT_TRUE(line.startsWith(QLatin1String("UNCONN")) &&
                    (local.startsWith(QLatin1String("0.0.0.0:")) || local.startsWith(QLatin1String("*:"))) &&
                    !local.endsWith(QLatin1String(":5353")))
            << line.toStdString();
    }

    // An article of the help centre still opens and shows.
    WebWindowController article{nullptr, nullptr, *scope};
    article.show(site.url(QStringLiteral("/hc/en-us/articles/1")).toString());
    QQuickWindow* window = article.window();
    ASSERT_NE(window, nullptr);
    QObject* view = article.webView();
    ASSERT_TRUE(
        waitFor([&]() { return !view->property("loading").toBool() && view->property("loadProgress").toInt() == 100; },
                60000));
    EXPECT_TRUE(site.paths.contains(QStringLiteral("/hc/en-us/articles/1")));
    article.setWebViewHidden(false);
    QImage picture;
    const QPoint inside(window->width() / 2, window->height() - 20);
    EXPECT_TRUE(waitFor(
        [&]() {
            picture = window->grabWindow();
            return !picture.isNull() && picture.pixelColor(inside) == QColor(0x1e, 0x90, 0xff);
        },
        60000));
    EXPECT_TRUE(picture.save(tanvex::tests::testOutputPath(
        QStringLiteral("web_window_beside_a_hostile_page_%1.png").arg(QLatin1String(centre.name)))));

    // By now nothing of the hostile page's arrived anywhere, nor was any of its names looked up.
    for (const auto& [name, listener] : listeners) {
        EXPECT_EQ(listener->connections(), 0) << name.toStdString();
    }
    EXPECT_TRUE(chosenNames().isEmpty()) << nameServer.names().join(' ').toStdString();
    EXPECT_EQ(multicast.datagrams(), 0);
}

void AHelpPageTest::runInOwnNetwork()
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root for a network of its own (network and mount namespaces)";
    }
    if (QProcess::execute(QStringLiteral("/usr/bin/unshare"),
                          {QStringLiteral("--net"), QStringLiteral("--mount"), QStringLiteral("/bin/true")}) != 0) {
        GTEST_SKIP() << "cannot make network and mount namespaces here (unshare failed)";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString resolv = folder.filePath(QStringLiteral("resolv.conf"));
    QFile file(resolv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nameserver 127.0.0.1\noptions attempts:1 timeout:1\n");
    file.close();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kInOwnNetworkVariable), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("/usr/bin/unshare"),
              {QStringLiteral("--net"), QStringLiteral("--mount"), QStringLiteral("--"), QStringLiteral("/bin/sh"),
               QStringLiteral(TANVEX_WEBWINDOW_TEST_OWN_NETWORK), resolv, QCoreApplication::applicationFilePath(),
               QStringLiteral("--gtest_filter=%1.%2")
                   .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    if (!run.waitForFinished(280000)) {
        run.kill();
        run.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Nothing the page does reaches a host other than the help centre's, and no name of its choosing
// is looked up; an article of the help centre still opens beside it.
TEST_P(AHelpPageTest, ReachesNoOtherHostAndHasNoNameOfItsChoosingLookedUp)
{
    ASSERT_TRUE(webEngineReady);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs an X display (runs in an X server of its own)";
    }
    if (qEnvironmentVariableIsSet(kInOwnNetworkVariable)) {
        inOwnNetwork();
    } else {
        runInOwnNetwork();
    }
}

// A help centre on a loopback interface (where the tests' ones are) and one by name on another
// interface, on the default port (as the program's is), with and without a proxy of the desktop's.
INSTANTIATE_TEST_SUITE_P(Centres, AHelpPageTest,
                         ::testing::Values(HelpCentre{"OnLoopback", QHostAddress::LocalHost, 0, {}},
                                           HelpCentre{"OnTheIPv6Loopback", QHostAddress::LocalHostIPv6, 0, {}},
                                           HelpCentre{"ByName", QHostAddress(QStringLiteral("10.200.0.1")), 443,
                                                      QStringLiteral("help.tanvex-test.example")},
                                           HelpCentre{"ByNameBehindTheDesktopsProxy",
                                                      QHostAddress(QStringLiteral("10.200.0.1")), 443,
                                                      QStringLiteral("help.tanvex-test.example"), true}),
                         [](const ::testing::TestParamInfo<HelpCentre>& info) { return std::string(info.param.name); });

} // namespace
