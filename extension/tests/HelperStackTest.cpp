// The helper's own code in this process (listener, provider, openvpn session) with a stand-in
// openvpn that speaks the management protocol, driven by the application side over a real
// socket. Needs no root.

#include "extension/IPCListener.h"
#include "extension/ikev2/Ikev2ProfileService.h"
#include "extension/openvpn/ManagementLine.h"
#include "extension/openvpn/OpenVpnSession.h"
#include "extension/PacketTunnelProvider.h"
#include "extension/TunnelProfileStore.h"
#include "extension/ikev2/ViciMessage.h"
#include "extension/ikev2/tests/TestAuthority.h"
#include "extension/network/NetworkSnapshot.h"
#include "extension/network/UplinkWatcher.h"

#include "common/core/coroutines/Clock.h"
#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessageCodec.h"
#include "platform/tunnel/VPNManager.h"
#include "platform/vpnprofile/VPNProfileManagerImpl.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <set>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tanvex::extension {
namespace {

namespace tunnel = platform::tunnel;
namespace ipc = platform::tunnel::ipc;

template <class P>
bool eventually(P done)
{
    return tanvex::testing::waitUntil(done);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The two configurations that once took openvpn past the checker (a <ca> line longer than openvpn
// reads at once ends the block early for openvpn), and the first of them without
// ignore-unknown-option.
std::vector<QByteArray> smugglingConfigurations()
{
    const auto smuggling = [](const QByteArray& payload, bool ignoreUnknown) {
        return (ignoreUnknown ? QByteArray("ignore-unknown-option /ca\n") : QByteArray()) +
               "client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n<ca>\n" + QByteArray(255, 'A') + "</ca>\n" +
               payload + "\n</ca>\nverb 3" + QByteArray(240, ' ') + "<//ca>\n";
    };
    return {smuggling("plugin /path/lib.so", true), smuggling("config /etc/shadow", true),
            smuggling("plugin /path/lib.so", false)};
}

// Lines written to the provider's log handle.
std::vector<QString>& providerLines()
{
    static std::vector<QString> lines;
    return lines;
}

// Every line logged in this process, of the helper's code and the application's alike.
std::vector<QString>& everyLogLine()
{
    static std::vector<QString> lines;
    return lines;
}

QtMessageHandler g_previous = nullptr;

void captureProviderLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("com.corvane.pyrelle.OpenVPN")) {
        providerLines().push_back(message);
    }
    everyLogLine().push_back(message);
    if (g_previous) {
        g_previous(type, context, message);
    }
}

struct Recorder final : tunnel::VPNManagerDelegate, tunnel::AppCommunication {
    std::vector<QString> frameworkLogs;
    std::vector<ipc::TunnelError> failures;
    std::vector<tunnel::TunnelNotice> notices;
    std::vector<QString> lines;
    void VpnManagerLogs(const std::optional<QString>& log) override
    {
        frameworkLogs.push_back(log.value_or(QString()));
    }
    void VpnManagerConnectionFailed(const ipc::TunnelError& e, const QString&) override { failures.push_back(e); }
    void VpnManagerNotice(tunnel::TunnelNotice notice) override { notices.push_back(notice); }
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)>) override { lines.push_back(text); }
    [[nodiscard]] bool saw(const QString& needle) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(needle); });
    }
};

// A client of another user: a child process of that user, connected to the helper, that passes the
// bytes both ways between that connection and this process as they come. The helper sees that user
// as its peer; this process writes and reads the messages.
class OtherUserClient {
public:
    OtherUserClient(const QString& socketPath, uid_t uid)
    {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            return;
        }
        const QByteArray path = QFile::encodeName(socketPath);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls.
            ::close(pair[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0 ||
                ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
                ::_exit(10);
            }
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
            const int helper = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(helper, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                ::_exit(11);
            }
            pollfd both[2] = {{pair[1], POLLIN, 0}, {helper, POLLIN, 0}};
            char buffer[65536];
            while (::poll(both, 2, -1) > 0) {
                for (int from = 0; from < 2; ++from) {
                    if (both[from].revents == 0) {
                        continue;
                    }
                    const ssize_t n = ::read(both[from].fd, buffer, sizeof buffer);
                    if (n <= 0 || ::write(both[1 - from].fd, buffer, std::size_t(n)) != n) {
                        ::_exit(0);
                    }
                }
            }
            ::_exit(12);
        }
        ::close(pair[1]);
        if (m_pid < 0) {
            ::close(pair[0]);
            return;
        }
        QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] {
            m_reader.append(m_socket.readAll());
            while (auto body = m_reader.next()) {
                if (*body) {
                    if (auto envelope = ipc::decodeHelperMessage(**body)) {
                        received.push_back(std::move(*envelope));
                    }
                }
            }
        });
        m_socket.setSocketDescriptor(pair[0]);
    }
    ~OtherUserClient()
    {
        m_socket.abort();
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    OtherUserClient(const OtherUserClient&) = delete;
    OtherUserClient& operator=(const OtherUserClient&) = delete;

    // Sends `message` and waits for its answer (none: it did not come).
    std::optional<ipc::HelperMessage> ask(const ipc::ClientMessage& message)
    {
        const std::int64_t id = ++m_lastId;
        m_socket.write(ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{id, message})));
        const auto answer = [&]() -> const ipc::HelperEnvelope* {
            const auto it = std::find_if(received.begin(), received.end(), [&](const auto& e) { return e.re == id; });
            return it != received.end() ? &*it : nullptr;
        };
        if (!tanvex::testing::waitUntil([&] { return answer() != nullptr; })) {
            return std::nullopt;
        }
        return answer()->message;
    }
    // The answer to a request that is answered with a reply.
    ipc::Reply reply(const ipc::ClientMessage& message)
    {
        const auto answer = ask(message);
        const auto* r = answer ? std::get_if<ipc::Reply>(&*answer) : nullptr;
        EXPECT_TRUE(r) << "no reply";
        return r ? *r : ipc::Reply{};
    }
    // The messages of type M the helper pushed to this client.
    template <class M>
    [[nodiscard]] std::vector<M> pushed() const
    {
        std::vector<M> out;
        for (const auto& e : received) {
            if (const auto* m = std::get_if<M>(&e.message); m && e.re == 0) {
                out.push_back(*m);
            }
        }
        return out;
    }

    std::vector<ipc::HelperEnvelope> received;

private:
    pid_t m_pid = -1;
    QLocalSocket m_socket;
    ipc::FrameReader m_reader;
    std::int64_t m_lastId = 0;
};

// Plays a charon that takes whatever it is asked (each command answered with success, with no
// connection, secret or SA to list), which is all an IKEv2 start needs to go through, and records
// the names of the commands.
class AgreeableCharon {
public:
    explicit AgreeableCharon(const QString& path)
    {
        QLocalServer::removeServer(path);
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] { onData(s); });
            }
        });
        m_server.listen(path);
    }
    [[nodiscard]] bool listening() const { return m_server.isListening(); }
    [[nodiscard]] bool wasAsked(const QByteArray& command) const
    {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }

    std::vector<QByteArray> commands;

private:
    void onData(QLocalSocket* s)
    {
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        while (buffer.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(buffer.constData());
            if (quint32(buffer.size()) - 4 < length) {
                return;
            }
            const auto packet = vici::decodePacket(buffer.mid(4, length));
            buffer.remove(0, 4 + qsizetype(length));
            if (!packet) {
                s->abort();
                return;
            }
            if (packet->type == vici::PacketType::EventRegister) {
                s->write(*vici::encodePacket(vici::Packet{vici::PacketType::EventConfirm, {}, {}}));
                continue;
            }
            commands.push_back(packet->name);
            vici::Section answer;
            answer.set("success", "yes");
            s->write(*vici::encodePacket(vici::Packet{vici::PacketType::CmdResponse, {}, answer}));
        }
    }

    QLocalServer m_server;
    std::map<QLocalSocket*, QByteArray> m_buffers;
};

class HelperStackTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString socketPath = dir.filePath(QStringLiteral("helper.sock"));
    QString fakeScript = dir.filePath(QStringLiteral("fake-script"));
    QString profileSeen = dir.filePath(QStringLiteral("profile-seen.conf")); // what the fake openvpn was given
    TunnelProfileStore store{dir.filePath(QStringLiteral("state"))};
    std::unique_ptr<PacketTunnelProvider> provider;
    // With the IKEv2 profiles, when start is told so: by default with no charon (they are stored
    // and loaded only), and the system's certificate authorities.
    bool withIkev2 = false;
    QString viciPath = dir.filePath(QStringLiteral("no-charon.vici"));
    std::optional<QString> caBundle;
    std::unique_ptr<Ikev2ProfileService> ikev2;
    std::unique_ptr<IPCListener> listener;
    std::unique_ptr<tunnel::VPNManager> manager;
    std::unique_ptr<tunnel::IPCConnection> connection;
    Recorder rec;
    std::vector<tunnel::VPNStatus> statuses;
    // What start gives the listener besides.
    std::set<uid_t> alsoAllowed;
    qint64 logIntervalMs = IPCListener::Settings{}.logIntervalMs;
    // How the sessions follow the path to the server and the machine's sleep.
    UplinkWatcher::Settings uplink;
    qint64 reconnectLimitMs = OpenVpnSettings{}.reconnectLimitMs;

    void SetUp() override
    {
        providerLines().clear();
        everyLogLine().clear();
        g_previous = qInstallMessageHandler(captureProviderLog);
        ASSERT_TRUE(store.prepare());
        const QString wrapper = dir.filePath(QStringLiteral("openvpn"));
        QFile w(wrapper);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(QStringLiteral("#!/bin/sh\nexec '%1' '%2' --fake-script '%3' \"$@\"\n")
                    .arg(QStringLiteral(TANVEX_PYTHON_PATH), QStringLiteral(TANVEX_FAKE_OPENVPN), fakeScript)
                    .toUtf8());
        w.close();
        w.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        start(wrapper);
    }

    void TearDown() override
    {
        connection.reset();
        manager.reset();
        listener.reset();
        ikev2.reset();
        provider.reset();
        qInstallMessageHandler(g_previous);
    }

    // The helper and the program's side made anew, with the stand-in openvpn.
    void restart()
    {
        connection.reset();
        manager.reset();
        listener.reset();
        ikev2.reset();
        provider.reset();
        start(dir.filePath(QStringLiteral("openvpn")));
    }

    void start(const QString& program)
    {
        OpenVpnSettings settings;
        settings.program = program;
        settings.runFolder = dir.path();
        settings.uplink = uplink;
        settings.reconnectLimitMs = reconnectLimitMs;
        provider = std::make_unique<PacketTunnelProvider>(store, settings);
        PeerPolicy policy;
        policy.uids.insert(::getuid());
        policy.uids.insert(alsoAllowed.begin(), alsoAllowed.end());
        IPCListener::Settings listening{socketPath, policy, std::nullopt, std::nullopt};
        listening.logIntervalMs = logIntervalMs;
        if (withIkev2) {
            ikev2 = caBundle ? std::make_unique<Ikev2ProfileService>(store, viciPath, *caBundle)
                             : std::make_unique<Ikev2ProfileService>(store, viciPath);
        }
        listener = std::make_unique<IPCListener>(listening, *provider, store, ikev2.get());
        ASSERT_TRUE(listener->startListener());
        tunnel::HelperClient::setHelperUid(::geteuid()); // the helper runs in this process, root or not
        manager = std::make_unique<tunnel::VPNManager>(socketPath);
        manager->setDelegate(&rec);
        manager->setOnVPNStatusChange([this](tunnel::VPNStatus s) { statuses.push_back(s); });
        connection = std::make_unique<tunnel::IPCConnection>(socketPath);
        std::optional<bool> registered;
        connection->registerWithExtension(QString(), &rec, [&](bool ok) { registered = ok; });
        ASSERT_TRUE(eventually([&] { return registered.has_value(); }));
        ASSERT_TRUE(*registered);
    }

    // The authority's block holds a certificate in form only: the stand-in openvpn checks nothing.
    static constexpr const char* kCaBlock = "<ca>\n-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n"
                                            "-----END CERTIFICATE-----\n</ca>\n";
    static inline const QByteArray kConfig =
        QByteArray("client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n") + kCaBlock;

    // Stores `config` with the credentials; the stand-in openvpn plays `mode` and expects the
    // profile's user and password.
    std::optional<bool> configure(const QByteArray& user, const QByteArray& password, const QByteArray& profilePassword,
                                  const char* mode = "ok", const QByteArray& config = kConfig)
    {
        EXPECT_TRUE(writeFile(fakeScript, "fake-mode: " + QByteArray(mode) + "\nfake-user: " + user +
                                              "\nfake-password-hex: " + profilePassword.toHex() + "\n"));
        manager->setCredentials(tunnel::VPNCredentials{user, password});
        std::optional<bool> result;
        manager->configureVPN(config, QStringLiteral("device"), QString(),
                              [&](const auto& outcome) { result = outcome.stored(); });
        eventually([&] { return result.has_value(); });
        return result;
    }

    std::optional<std::optional<QString>> connect()
    {
        std::optional<std::optional<QString>> error;
        manager->connectVPN([&](std::optional<QString> e) { error = e; });
        // A successful start answers nothing: wait for the tunnel to settle instead.
        eventually([&] {
            return error.has_value() || manager->vpnStatus() == tunnel::VPNStatus::connected ||
                   (!statuses.empty() && statuses.back() == tunnel::VPNStatus::disconnected && statuses.size() > 2);
        });
        return error;
    }

    void disconnect()
    {
        bool done = false;
        manager->disconnectVPN([&] { done = true; });
        ASSERT_TRUE(eventually([&] { return done; }));
    }
};

TEST_F(HelperStackTest, AnswersThePasswordQueryAndFollowsTheTunnel)
{
    const QByteArray tricky = "p\"a s\\s w'ord";
    ASSERT_EQ(configure("alice", tricky, tricky), true);
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::disconnected) << "a stored profile makes the status idle";
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    EXPECT_EQ(statuses, (std::vector{tunnel::VPNStatus::invalid, tunnel::VPNStatus::disconnected,
                                     tunnel::VPNStatus::connecting, tunnel::VPNStatus::connected}));
    EXPECT_TRUE(eventually([&] { return rec.saw(QStringLiteral("Initialization Sequence Completed")); }));
    disconnect();
    EXPECT_EQ(statuses.back(), tunnel::VPNStatus::disconnected);
    EXPECT_EQ(statuses[statuses.size() - 2], tunnel::VPNStatus::disconnecting);
    EXPECT_TRUE(rec.failures.empty());
    EXPECT_EQ(providerLines(), (std::vector<QString>{"Tunnel started", "Tunnel stoped: userInitiated"}));
}

// openvpn holds again at each restart of its own (here its ping timer) and names the wait of its
// back-off: the hold is released after that wait on the helper's clock, not before, and the
// credentials are answered again, so the tunnel is up again without a new connect.
TEST_F(HelperStackTest, EveryHoldIsReleasedAfterTheWaitItNamesAndTheCredentialsAreAnsweredAgain)
{
    // The session's look at the clocks comes long after the hold's release.
    uplink.listen = false;
    uplink.wakeCheckMs = 3'600'000;
    ASSERT_NO_FATAL_FAILURE(restart());
    // Installed after the helper's listener was made: only the session, made at the connect, is on it.
    common::coroutines::ScopedVirtualClock clock;
    ASSERT_EQ(configure("alice", "pw", "pw", "restart"), true);
    ASSERT_TRUE(writeFile(fakeScript, "fake-mode: restart\nfake-user: alice\nfake-password-hex: " +
                                          QByteArray("pw").toHex() + "\nfake-echo: yes\nfake-hold-wait: 3\n"));
    const auto count = [&](const char* text) {
        return std::count_if(rec.lines.begin(), rec.lines.end(),
                             [&](const QString& l) { return l.contains(QLatin1String(text)); });
    };
    manager->connectVPN([](std::optional<QString>) {});
    ASSERT_TRUE(eventually([&] {
        return manager->vpnStatus() == tunnel::VPNStatus::reasserting && clock->nextDue() == 3000;
    })) << "the restart's hold is waited for on the clock, as long as openvpn named";
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), tunnel::VPNStatus::connected), statuses.end());
    EXPECT_EQ(count("MANAGEMENT: CMD 'hold release'"), 1);
    EXPECT_EQ(count("MANAGEMENT: CMD 'password [...]'"), 1);

    clock->advanceBy(3000);
    ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::connected; }));
    EXPECT_EQ(count("MANAGEMENT: CMD 'hold release'"), 2);
    EXPECT_EQ(count("MANAGEMENT: CMD 'password [...]'"), 2) << "the credentials are answered again";
    EXPECT_TRUE(rec.failures.empty());
    disconnect();
    EXPECT_EQ(statuses.back(), tunnel::VPNStatus::disconnected);
}

// A listener on 127.0.0.1 whose queue is full (one connection waits in it, never taken): a TCP
// connect to it stays under way, its SYN unanswered, until take() lets it through.
class FullListener {
public:
    FullListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            m_port = 0;
        }
    }
    ~FullListener()
    {
        for (const int fd : {m_filler, m_listener, m_taken}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    // 0 when it could not be made.
    [[nodiscard]] int port() const { return m_port; }
    // Takes the waiting connection: the next SYN that comes is answered.
    void take() { m_taken = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_taken = -1;
    int m_port = 0;
};

// The helper has openvpn connect again (here after a wake, as after a path change) while openvpn,
// started over by the first, is still making its TCP connection (the stand-in's connect waits at a
// full listener). openvpn would take a restart then for a SIGHUP and close its device: it is sent
// only once the connect is done, or, when the connect is still under way after a bound, the connect
// is cut instead (openvpn starts over by itself) and openvpn's hold after it is released at once.
// On the virtual clock; the connects themselves are real, on the loopback.
class HelperTcpRestartTest : public HelperStackTest {
protected:
    std::optional<common::coroutines::ScopedVirtualClock> clock;
    FullListener listener;
    qint64 suspended = 0;
    QByteArray extraScript; // more of the stand-in's script

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HelperStackTest::SetUp());
        ASSERT_GT(listener.port(), 0);
        // A path to the server that stays as it is, and a sleep of the test's.
        uplink.listen = false;
        uplink.suspended = [this] { return suspended; };
        uplink.network = [] {
            NetworkSnapshot network;
            network.routes.push_back(
                RouteEntry{QHostAddress(QStringLiteral("0.0.0.0")), 0, 2, QHostAddress(QStringLiteral("10.77.0.1"))});
            network.addresses.push_back(AddressEntry{QHostAddress(QStringLiteral("10.77.0.2")), 24, 2});
            return std::optional(network);
        };
        ASSERT_NO_FATAL_FAILURE(restart());
        // Installed after the helper's listener was made: only the session, made at the connect, is on it.
        clock.emplace();
        ASSERT_EQ(configure("alice", "pw", "pw", "tcp"), true);
        // The connect after the second hold release (the first restart's) waits at the listener.
        ASSERT_TRUE(writeFile(fakeScript,
                              "fake-mode: tcp\nfake-user: alice\nfake-password-hex: " + QByteArray("pw").toHex() +
                                  "\nfake-tcp-hang: 2\nfake-tcp-port: " + QByteArray::number(listener.port()) + "\n" +
                                  extraScript));
        manager->connectVPN([](std::optional<QString>) {});
        ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::connected; }));
        wake();
        ASSERT_TRUE(eventually([&] {
            return manager->vpnStatus() == tunnel::VPNStatus::connecting && count("SIGUSR1[hard,]") == 1;
        })) << "openvpn did not start over";
        wake(); // the session answers it at once, on the clock's turn
        ASSERT_TRUE(tanvex::testing::soon([&] { return connectsToTheListener(); }))
            << "the stand-in's connect is not under way";
    }

    // Whether a TCP connect to the listener waits for the answer to its SYN (the kernel's table).
    [[nodiscard]] bool connectsToTheListener() const
    {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray remote = ":" + QByteArray::number(listener.port(), 16).toUpper().rightJustified(4, '0');
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 3 && fields[2].endsWith(remote) && fields[3] == "02") { // SYN_SENT
                return true;
            }
        }
        return false;
    }

    void TearDown() override
    {
        HelperStackTest::TearDown();
        clock.reset();
    }

    // The machine slept: the session looks at the clocks every 2 s.
    void wake()
    {
        suspended += 60'000;
        (*clock)->advanceBy(2000);
    }

    [[nodiscard]] long count(const char* text) const
    {
        return std::count_if(rec.lines.begin(), rec.lines.end(),
                             [&](const QString& l) { return l.contains(QLatin1String(text)); });
    }
};

// The process ids of the stand-in openvpn that plays `script`.
QList<pid_t> fakeOpenvpns(const QString& script)
{
    QList<pid_t> out;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (number && cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray arguments = cmdline.readAll();
            if (arguments.contains(QByteArray(TANVEX_FAKE_OPENVPN)) && arguments.contains(script.toUtf8())) {
                out << pid;
            }
        }
    }
    return out;
}

TEST_F(HelperTcpRestartTest, ARestartWaitsForTheTcpConnectUnderWayAndIsSentOnceItIsDone)
{
    (*clock)->advanceBy(OpenVpnSettings{}.connectWaitMs - 1);
    listener.take();
    // The tunnel is up again once openvpn started over after its connect (a SIGUSR1 sent then is
    // one it restarts from with its device kept) or after taking the restart for a SIGHUP.
    ASSERT_TRUE(eventually([&] {
        return manager->vpnStatus() == tunnel::VPNStatus::connected &&
               count("SIGUSR1[hard,]") + count("usr1 to hup") >= 2;
    }));
    EXPECT_EQ(count("usr1 to hup"), 0) << "openvpn closed its device";
    EXPECT_EQ(count("SIGUSR1[hard,]"), 2) << "no restart once the connect was done";
    EXPECT_TRUE(rec.failures.empty());
}

TEST_F(HelperTcpRestartTest, ATcpConnectStillUnderWayAtTheBoundIsCutAndOpenvpnGoesOnAtOnce)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "cutting a connect takes CAP_NET_ADMIN";
    }
    (*clock)->advanceBy(OpenVpnSettings{}.connectWaitMs - 1);
    EXPECT_EQ(count("Software caused connection abort"), 0) << "cut before the bound";
    (*clock)->advanceBy(1);
    // The hold after it (openvpn would wait 5 s) is released without the clock moving on.
    ASSERT_TRUE(eventually([&] {
        return manager->vpnStatus() == tunnel::VPNStatus::connected &&
               count("Software caused connection abort") + count("usr1 to hup") >= 1;
    }));
    EXPECT_EQ(count("Software caused connection abort"), 1) << "the connect was not cut";
    EXPECT_EQ(count("usr1 to hup"), 0) << "openvpn closed its device";
    EXPECT_EQ(count("SIGUSR1[hard,]"), 1) << "a restart was sent while openvpn connected";
    EXPECT_TRUE(rec.failures.empty());
}


// The path changes while openvpn's TCP connect is under way but its state line still says it has
// not begun (the line comes after the change): that connect may be on the old path, so it is cut
// at the bound, as a restart's would be, and openvpn goes on at once, its device kept.
class HelperTcpLateStateTest : public HelperTcpRestartTest {
protected:
    HelperTcpLateStateTest() { extraScript = "fake-tcp-state-late: yes\n"; }
};

TEST_F(HelperTcpLateStateTest, AConnectWhoseStateLineCameAfterThePathChangedIsCutAtTheBound)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "cutting a connect takes CAP_NET_ADMIN";
    }
    const QList<pid_t> openvpn = fakeOpenvpns(fakeScript);
    ASSERT_EQ(openvpn.size(), 1);
    ASSERT_GT(openvpn.front(), 0);
    ASSERT_EQ(::kill(openvpn.front(), SIGUSR2), 0); // its TCP_CONNECT line
    ASSERT_TRUE(eventually([&] {
        (*clock)->advanceBy(OpenVpnSettings{}.connectWaitMs);
        return count("Software caused connection abort") >= 1;
    })) << "the connect on the old path was left to openvpn's own timeout";
    ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::connected; }));
    EXPECT_EQ(count("Software caused connection abort"), 1);
    EXPECT_EQ(count("usr1 to hup"), 0) << "openvpn closed its device";
    EXPECT_EQ(count("SIGUSR1[hard,]"), 1) << "a restart was sent while openvpn connected";
    EXPECT_TRUE(rec.failures.empty());
}

// The server goes away under a tunnel that is up: openvpn connects again for as long as the
// reconnection's bound, counted only while the network has a way to the server (a gap without
// one does not count), and then the tunnel ends, told as its server not answering. On the virtual
// clock.
TEST_F(HelperStackTest, ATunnelWhoseServerIsGoneEndsAtTheBoundCountedOnlyWithAPath)
{
    bool path = true;
    uplink.listen = false;
    uplink.network = [&path] {
        NetworkSnapshot network;
        if (path) {
            network.routes.push_back(
                RouteEntry{QHostAddress(QStringLiteral("0.0.0.0")), 0, 2, QHostAddress(QStringLiteral("10.77.0.1"))});
        }
        network.addresses.push_back(AddressEntry{QHostAddress(QStringLiteral("10.77.0.2")), 24, 2});
        return std::optional(network);
    };
    reconnectLimitMs = 10'000;
    ASSERT_NO_FATAL_FAILURE(restart());
    common::coroutines::ScopedVirtualClock clock;
    ASSERT_EQ(configure("alice", "pw", "pw", "gone"), true);
    ASSERT_EQ(connect(), std::nullopt);
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    const QList<pid_t> openvpn = fakeOpenvpns(fakeScript);
    ASSERT_EQ(openvpn.size(), 1);
    ASSERT_GT(openvpn.front(), 0);
    ASSERT_EQ(::kill(openvpn.front(), SIGUSR2), 0); // the server is gone
    ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::reasserting; }));

    const auto advance = [&](qint64 ms) {
        for (qint64 spent = 0; spent < ms; spent += 500) {
            clock->advanceBy(500);
            QCoreApplication::processEvents();
        }
    };
    advance(reconnectLimitMs - 2000);
    path = false; // no network for a minute: not counted
    advance(60'000);
    path = true;
    advance(1000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.failures.empty()) << "ended before its time with a path was up";
    EXPECT_NE(manager->vpnStatus(), tunnel::VPNStatus::disconnected);

    advance(1500);
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty(); })) << "still connecting past the bound";
    ASSERT_TRUE(rec.failures.back().underlying.has_value());
    EXPECT_EQ(rec.failures.back().underlying->code, ipc::kCauseServerNotAnswering);
    ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::disconnected; }));
    EXPECT_EQ(rec.notices, std::vector{tunnel::TunnelNotice::ServerNotAnswering});
    EXPECT_TRUE(fakeOpenvpns(fakeScript).isEmpty() || eventually([&] { return fakeOpenvpns(fakeScript).isEmpty(); }))
        << "openvpn left running";
}

// openvpn killed under a tunnel that is up, the helper still running: the program hears the tunnel
// down, openvpn's end as a failure, and once that the tunnel ended.
TEST_F(HelperStackTest, OpenvpnKilledUnderATunnelThatIsUpIsToldAsTheTunnelsEnd)
{
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    connect();
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    const QList<pid_t> openvpn = fakeOpenvpns(fakeScript);
    ASSERT_EQ(openvpn.size(), 1);
    ASSERT_EQ(::kill(openvpn.front(), SIGKILL), 0);
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty() && !rec.notices.empty(); }));
    EXPECT_EQ(rec.notices, std::vector{tunnel::TunnelNotice::TunnelEnded});
    EXPECT_EQ(rec.failures.front().code, static_cast<std::int64_t>(ipc::TunnelErrorCode::TunnelFailed));
    EXPECT_TRUE(rec.failures.front().localizedDescription.contains(QLatin1String("openvpn was killed")))
        << rec.failures.front().localizedDescription.toStdString();
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::disconnected);
}

// openvpn reads its profile again when it starts over whole (a SIGHUP, from whoever may send it).
// A profile the user configured anew while the tunnel ran, stored in the place of the one this run
// was started with, is the next run's: openvpn starts over with the profile its run was checked
// with.
TEST_F(HelperStackTest, OpenvpnStartingOverReadsTheProfileOfItsRunNotOneConfiguredMeanwhile)
{
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    ASSERT_TRUE(writeFile(fakeScript, "fake-mode: ok\nfake-user: alice\nfake-password-hex: " +
                                          QByteArray("pw").toHex() + "\nfake-echo: yes\n"));
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    ASSERT_EQ(readFile(profileSeen).toStdString(), kConfig.toStdString());

    const QByteArray another = QByteArray(kConfig).replace("192.0.2.1", "192.0.2.7");
    std::optional<bool> stored;
    manager->configureVPN(another, QStringLiteral("device"), QString(),
                          [&](const auto& outcome) { stored = outcome.stored(); });
    ASSERT_TRUE(eventually([&] { return stored.has_value(); }));
    ASSERT_TRUE(*stored);
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected) << "the new profile ended the tunnel";

    const QList<pid_t> openvpn = fakeOpenvpns(fakeScript);
    ASSERT_EQ(openvpn.size(), 1);
    statuses.clear();
    ASSERT_EQ(::kill(openvpn.front(), SIGHUP), 0);
    ASSERT_TRUE(eventually([&] {
        return std::count(statuses.begin(), statuses.end(), tunnel::VPNStatus::reasserting) > 0 &&
               manager->vpnStatus() == tunnel::VPNStatus::connected;
    })) << "openvpn did not start over";
    EXPECT_EQ(readFile(profileSeen).toStdString(), kConfig.toStdString())
        << "openvpn started over with the profile configured meanwhile";
    disconnect();

    // The next run is the new profile's.
    statuses.clear();
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    EXPECT_EQ(readFile(profileSeen).toStdString(), another.toStdString());
    disconnect();
    EXPECT_TRUE(rec.failures.empty());
}

// openvpn echoes the user name it is given (from verb 4 on), and a server may quote it: each line
// of openvpn's reaches the application as one line (one that holds them, replaced whole), and no
// line of the helper's log or the application's holds the user name or the password.
TEST_F(HelperStackTest, OpenvpnsLinesReachTheApplicationOneByOneWithoutTheCredentials)
{
    const QByteArray user = "alice.o'neil@example.net";
    const QByteArray password = "pa\"ss w'ord\\1";
    ASSERT_EQ(configure(user, password, password, "ok", kConfig), true);
    const QByteArray quoting = "AUTH: the server says: hello " + user + " (" + password + ")";
    ASSERT_TRUE(writeFile(fakeScript, "fake-mode: ok\nfake-user: " + user + "\nfake-password-hex: " + password.toHex() +
                                          "\nfake-echo: yes\nfake-log-hex: " + quoting.toHex() + "\n"));
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    ASSERT_TRUE(eventually([&] { return rec.saw(QString::fromLatin1(kLineWithCredentials)); }));
    disconnect();

    EXPECT_TRUE(rec.saw(QStringLiteral("MANAGEMENT: CMD 'username [...]'")));
    EXPECT_TRUE(rec.saw(QStringLiteral("MANAGEMENT: CMD 'password [...]'")));
    EXPECT_FALSE(rec.saw(QStringLiteral("AUTH: the server says"))) << "the line that quotes them is relayed";
    std::vector<QString> everything = rec.lines;
    everything.insert(everything.end(), rec.frameworkLogs.begin(), rec.frameworkLogs.end());
    everything.insert(everything.end(), everyLogLine().begin(), everyLogLine().end());
    for (const QString& line : everything) {
        EXPECT_FALSE(line.contains(QString::fromUtf8(user)) || line.contains(QLatin1String("alice")) ||
                     line.contains(QString::fromUtf8(password)) || line.contains(QLatin1String("w'ord")))
            << line.toStdString();
    }
    for (const QString& line : rec.lines) {
        EXPECT_FALSE(line.trimmed().isEmpty() || line.contains(u'\n'))
            << "one line per line: [" << line.toStdString() << "]";
    }
}

// A user who starts and stops the tunnel again and again: each line the helper writes for a run of
// openvpn is written once an interval (the interval here longer than the test), not once a run.
// openvpn's lines reach the application through their bound (a server that is down makes one for
// each packet it refuses): the same line three times in its interval, and when the tunnel ends
// before the interval does, a line that says how many more came. On the virtual clock: the interval
// never ends by itself here.
TEST_F(HelperStackTest, OpenvpnsLinesAreBoundAndTheRestAreCountedWhenTheTunnelEnds)
{
    common::coroutines::ScopedVirtualClock clock; // the session's and its lines', made at the connect
    const QByteArray refused = "read UDPv4 [ECONNREFUSED]: Connection refused (fd=3,code=111)";
    ASSERT_EQ(configure("alice", "pw", "pw", "drop"), true);
    ASSERT_TRUE(
        writeFile(fakeScript, "fake-mode: drop\nfake-user: alice\nfake-password-hex: " + QByteArray("pw").toHex() +
                                  "\nfake-log-hex: " + refused.toHex() + "\nfake-log-repeat: 20\n"));
    connect();
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty(); })) << "the tunnel did not end";
    const QString counted = QStringLiteral("(the line \"%1\" came 17 more times)").arg(QLatin1String(refused));
    EXPECT_TRUE(tanvex::testing::waitUntil([&] { return rec.saw(counted); }, 5000)) << "the rest were not counted";
    EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), QString::fromLatin1(refused)), 3);
}

TEST_F(HelperStackTest, StartsAndStopsInARowWriteEachLineOnceAnInterval)
{
    logIntervalMs = 3600 * 1000;
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    everyLogLine().clear();
    providerLines().clear();
    constexpr int kRuns = 5;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        statuses.clear();
        EXPECT_FALSE(connect().has_value());
        ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
        disconnect();
    }
    EXPECT_EQ(providerLines(), (std::vector<QString>{"Tunnel started", "Tunnel stoped: userInitiated"}));
    for (const char* line : {"starting \"", "openvpn ended: \""}) {
        EXPECT_EQ(std::count_if(everyLogLine().begin(), everyLogLine().end(),
                                [&](const QString& l) { return l.startsWith(QLatin1String(line)); }),
                  1)
            << line;
    }
}

// A tunnel's lines (openvpn's own, with the credentials' lines replaced whole) reach only the
// clients of the user who started it; another allowed user's client hears nothing of it, not even
// its state: that user's own status is that of its own profile (none here).
TEST_F(HelperStackTest, ATunnelsLinesReachOnlyTheClientsOfTheUserWhoseTunnelItIs)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the other client runs as another user: needs root";
    }
    static constexpr uid_t kOther = 65534;
    alsoAllowed = {kOther};
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socketPath).constData(), 0666), 0);
    OtherUserClient other(socketPath, kOther);
    const auto hello = other.ask(ipc::RegisterRequest{});
    ASSERT_TRUE(hello && std::holds_alternative<ipc::RegisteredReply>(*hello))
        << "the other user's client was not served";

    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    EXPECT_TRUE(eventually([&] { return rec.saw(QStringLiteral("Initialization Sequence Completed")); }))
        << "the tunnel's own user's client hears its lines";
    disconnect();
    // Answered after everything the helper pushed to it before.
    ASSERT_TRUE(other.ask(ipc::LastDisconnectErrorRequest{}));
    EXPECT_TRUE(other.pushed<ipc::LogEvent>().empty()) << "the other user's client heard the tunnel's lines";
    EXPECT_TRUE(other.pushed<ipc::StatusEvent>().empty()) << "the other user's client heard the tunnel's state";
}

// Two allowed users share the helper: what each configures, stores and runs is its own. The other
// user connects while only this one has a profile: it is told it has none, and openvpn runs nothing
// of this user's; its profile load finds none. While this user's tunnel runs, the other's connect is
// refused with the reason and its disconnect leaves the tunnel up; its refused configure changes
// nothing of this user's. Once this user's tunnel is down, the other's connect runs the other's own
// profile with its own credentials, and this user hears nothing of it.
TEST_F(HelperStackTest, AnotherAllowedUserNeverRunsReadsOrHearsThisUsersTunnel)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the other client runs as another user: needs root";
    }
    static constexpr uid_t kOther = 65534;
    alsoAllowed = {kOther};
    withIkev2 = true;
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socketPath).constData(), 0666), 0);

    // This user: an OpenVPN profile with its login, and an IKEv2 profile.
    ASSERT_EQ(configure("alice-login", "alice-pw", "alice-pw"), true);
    OtherUserClient mine(socketPath, ::geteuid());
    ASSERT_TRUE(mine.ask(ipc::RegisterRequest{}));
    ipc::VpnProfileRecord alicesIkev2;
    alicesIkev2.enabled = true;
    alicesIkev2.hasProtocol = true;
    alicesIkev2.ikev2 =
        ipc::Ikev2ProtocolRecord{"192.0.2.9", "vpn.example", "alice@example.com", "alice-ref", 0, false, true, false};
    ASSERT_TRUE(mine.reply(ipc::ProfileSaveRequest{alicesIkev2}).ok);

    OtherUserClient other(socketPath, kOther);
    const auto hello = other.ask(ipc::RegisterRequest{});
    const auto* registered = hello ? std::get_if<ipc::RegisteredReply>(&*hello) : nullptr;
    ASSERT_TRUE(registered) << "the other user's client was not served";
    EXPECT_EQ(registered->status, 0) << "the other user sees a profile it never configured";
    EXPECT_EQ(registered->profileStatus, 0) << "the other user sees an IKEv2 profile it never saved";

    // Nothing of this user's is the other's.
    QFile::remove(profileSeen);
    const auto noProfile = other.reply(ipc::ConnectRequest{});
    ASSERT_FALSE(noProfile.ok) << "the other user's connect started a tunnel";
    ASSERT_TRUE(noProfile.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_TRUE(noProfile.error->localizedDescription.contains(QLatin1String("no OpenVPN profile is configured")))
        << noProfile.error->localizedDescription.toStdString();
    EXPECT_FALSE(QFile::exists(profileSeen)) << "openvpn ran for the other user";
    const auto loaded = other.ask(ipc::ProfileLoadRequest{});
    const auto* profile = loaded ? std::get_if<ipc::ProfileReply>(&*loaded) : nullptr;
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->error.has_value());
    EXPECT_FALSE(profile->profile.has_value()) << "the other user loaded this user's IKEv2 profile";
    const auto lastError = other.ask(ipc::LastDisconnectErrorRequest{});
    const auto* last = lastError ? std::get_if<ipc::LastDisconnectErrorReply>(&*lastError) : nullptr;
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->hasProfile);

    // While this user's tunnel runs.
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    ipc::ConfigureRequest bobs;
    bobs.config = QString::fromUtf8(kConfig).replace(QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.2"));
    bobs.username = QStringLiteral("bob-login");
    bobs.password = QStringLiteral("bob-pw");
    ASSERT_TRUE(other.reply(bobs).ok);
    const auto busy = other.reply(ipc::ConnectRequest{});
    ASSERT_FALSE(busy.ok);
    ASSERT_TRUE(busy.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_EQ(busy.error->localizedDescription, QLatin1String(kAnotherUsersTunnel));
    ipc::ConfigureRequest refused = bobs;
    refused.config += QStringLiteral("up /bin/sh\n");
    EXPECT_FALSE(other.reply(refused).ok);
    EXPECT_TRUE(other.reply(ipc::DisconnectRequest{}).ok);
    EXPECT_FALSE(other.reply(ipc::ProfileStartRequest{QStringLiteral("secret")}).ok);
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected) << "the other user's requests ended this tunnel";
    EXPECT_EQ(provider->tunnelOwner(), std::optional<uid_t>(::geteuid()));
    EXPECT_TRUE(rec.failures.empty());
    disconnect();
    // This user's connect is as it was, the other's refused configure notwithstanding.
    statuses.clear();
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    disconnect();

    // The other user's tunnel: its own profile and credentials (the stand-in openvpn expects them).
    ASSERT_TRUE(other.reply(bobs).ok);
    ASSERT_TRUE(writeFile(fakeScript, "fake-mode: ok\nfake-user: bob-login\nfake-password-hex: " +
                                          QByteArray("bob-pw").toHex() + "\n"));
    const std::size_t myStatuses = statuses.size();
    const std::size_t myLines = rec.lines.size();
    ASSERT_TRUE(other.reply(ipc::ConnectRequest{}).ok);
    ASSERT_TRUE(eventually([&] {
        const auto heard = other.pushed<ipc::StatusEvent>();
        return !heard.empty() && heard.back().status == 3;
    })) << "the other user's tunnel did not come up";
    EXPECT_EQ(readFile(profileSeen), bobs.config.toUtf8()) << "openvpn ran another profile than the other user's";
    const auto myTurn = mine.reply(ipc::ConnectRequest{});
    EXPECT_FALSE(myTurn.ok) << "this user started a tunnel over the other's";
    EXPECT_TRUE(other.reply(ipc::DisconnectRequest{}).ok);
    ASSERT_TRUE(mine.ask(ipc::LastDisconnectErrorRequest{}));
    EXPECT_EQ(statuses.size(), myStatuses) << "this user heard the other's tunnel's state";
    EXPECT_EQ(rec.lines.size(), myLines) << "this user heard the other's tunnel's lines";
    EXPECT_TRUE(std::none_of(other.received.begin(), other.received.end(), [](const ipc::HelperEnvelope& e) {
        const auto* line = std::get_if<ipc::LogEvent>(&e.message);
        return line && line->text.contains(QLatin1String("alice"));
    }));

    // The stored profiles are each user's own, and the IKEv2 profile this user saved is still its.
    const auto mineLoaded = mine.ask(ipc::ProfileLoadRequest{});
    const auto* mineProfile = mineLoaded ? std::get_if<ipc::ProfileReply>(&*mineLoaded) : nullptr;
    ASSERT_TRUE(mineProfile);
    EXPECT_EQ(mineProfile->profile, std::optional(alicesIkev2));
    EXPECT_EQ(readFile(store.openVpnProfilePath(kOther)), bobs.config.toUtf8());
    EXPECT_EQ(readFile(store.openVpnProfilePath(::geteuid())), kConfig);
}

// The keychain of the IKEv2 profile store: one secret, whatever it is asked for.
class OneSecret final : public platform::vpnprofile::KeychainPasswordSource {
public:
    void readPassword(const QByteArray&, std::function<void(common::Result<QByteArray>)> done) override
    {
        done(QByteArray("secret"));
    }
};

// The program's IKEv2 profile store on the helper's socket, with what it tells recorded.
struct Ikev2Store {
    explicit Ikev2Store(const QString& socketPath) : profiles(socketPath, std::make_shared<OneSecret>())
    {
        profiles.addNoticeObserver([this](tunnel::TunnelNotice n) { notices.push_back(n); });
    }
    // Saves this user's profile and starts it; true once it is connected.
    bool connect()
    {
        using platform::vpnprofile::VPNProfileError;
        auto& p = profiles.profile();
        p.enabled = true;
        p.protocolConfiguration = platform::vpnprofile::VPNProtocolConfiguration{
            platform::vpnprofile::VPNProtocolIKEv2{QStringLiteral("192.0.2.9"), QStringLiteral("vpn.example"),
                                                   QStringLiteral("alice"), QByteArray("ref")}};
        for (auto op : {&platform::vpnprofile::VPNProfileManager::saveToPreferences,
                        &platform::vpnprofile::VPNProfileManager::startVPNTunnel}) {
            std::optional<std::optional<VPNProfileError>> answer;
            (profiles.*op)([&](std::optional<VPNProfileError> e) { answer = e; });
            if (!eventually([&] { return answer.has_value(); }) || answer->has_value()) {
                return false;
            }
        }
        return eventually([&] { return profiles.status() == tunnel::VPNStatus::connected; });
    }
    void stop()
    {
        profiles.stopVPNTunnel();
        EXPECT_TRUE(eventually([&] { return profiles.status() == tunnel::VPNStatus::disconnected; }));
    }
    // Returns once what the helper pushed to it so far has been read.
    void roundTrip()
    {
        bool loaded = false;
        profiles.loadFromPreferences([&](auto) { loaded = true; });
        EXPECT_TRUE(eventually([&] { return loaded; }));
    }

    platform::vpnprofile::VPNProfileManagerImpl profiles;
    std::vector<tunnel::TunnelNotice> notices;
};

// What a tunnel that is up could not set of the machine's network (its name servers, the IPv6
// block) is told, by its id, to the clients of the user whose tunnel it is, and each of them takes
// its own tunnel's: the VPN manager an OpenVPN tunnel's, the IKEv2 profile store an IKEv2
// connection's. With no tunnel up nobody is told, and another allowed user's client (when the test
// runs as root, which it needs for that user) hears nothing of it.
TEST_F(HelperStackTest, WhatATunnelCouldNotSetIsToldToTheClientsOfItsUserOnly)
{
    static constexpr uid_t kOther = 65534;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        alsoAllowed = {kOther};
    }
    withIkev2 = true;
    viciPath = dir.filePath(QStringLiteral("charon.vici"));
    caBundle = dir.filePath(QStringLiteral("ca-bundle.crt"));
    AgreeableCharon charon(viciPath);
    ASSERT_TRUE(charon.listening());
    ASSERT_TRUE(writeFile(*caBundle, kTestAuthority));
    ASSERT_NO_FATAL_FAILURE(restart());
    std::unique_ptr<OtherUserClient> other;
    if (asRoot) {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(socketPath).constData(), 0666), 0);
        other = std::make_unique<OtherUserClient>(socketPath, kOther);
        const auto hello = other->ask(ipc::RegisterRequest{});
        ASSERT_TRUE(hello && std::holds_alternative<ipc::RegisteredReply>(*hello));
    }
    Ikev2Store ikev2Store(socketPath);
    const auto tellBoth = [](const auto& observer) {
        for (const NetworkShortfall shortfall :
             {NetworkShortfall::NameServersNotSet, NetworkShortfall::Ipv6NotBlocked}) {
            observer.shortfall(shortfall);
        }
    };
    const std::vector both{tunnel::TunnelNotice::NameServersNotSet, tunnel::TunnelNotice::Ipv6NotBlocked};

    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    tellBoth(listener->providerObserver());
    ASSERT_TRUE(eventually([&] { return rec.notices.size() >= 2; }));
    EXPECT_EQ(rec.notices, both) << "OpenVPN's";
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    disconnect();
    rec.notices.clear();
    tellBoth(listener->providerObserver()); // no tunnel runs: told to nobody

    // This user's IKEv2 connection.
    ASSERT_TRUE(ikev2Store.connect());
    tellBoth(listener->ikev2Observer());
    ASSERT_TRUE(eventually([&] { return ikev2Store.notices.size() >= 2; }));
    ikev2Store.stop();
    EXPECT_EQ(ikev2Store.notices, both) << "IKEv2's, and nothing of OpenVPN's";
    ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::disconnected; }));
    std::optional<common::Result<ipc::LastDisconnectErrorReply>> answered; // after what was pushed before
    manager->fetchLastDisconnectError([&](auto r) { answered = std::move(r); });
    ASSERT_TRUE(eventually([&] { return answered.has_value(); }));
    EXPECT_EQ(rec.notices, std::vector<tunnel::TunnelNotice>{}) << "the VPN manager told the IKEv2 connection's";

    if (other) {
        ASSERT_TRUE(other->ask(ipc::LastDisconnectErrorRequest{})); // answered after what was pushed before
        EXPECT_TRUE(other->pushed<ipc::NoticeEvent>().empty()) << "another user's client heard the notices";
    }
}

// The helper shuts down: the user whose tunnel is up, OpenVPN's or IKEv2's, is told that it ends with
// the helper (a HelperStopping failure), and the client of that tunnel tells it as the helper's stop,
// once: the VPN manager of an OpenVPN tunnel, the profile store of an IKEv2 connection.
TEST_F(HelperStackTest, TheHelpersStopIsToldByTheClientOfTheTunnelThatGoes)
{
    withIkev2 = true;
    viciPath = dir.filePath(QStringLiteral("charon.vici"));
    caBundle = dir.filePath(QStringLiteral("ca-bundle.crt"));
    AgreeableCharon charon(viciPath);
    ASSERT_TRUE(charon.listening());
    ASSERT_TRUE(writeFile(*caBundle, kTestAuthority));
    ASSERT_NO_FATAL_FAILURE(restart());
    Ikev2Store ikev2Store(socketPath);
    const auto stopping = static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping);
    const std::vector stopped{tunnel::TunnelNotice::HelperStopped};

    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    listener->tellStopping();
    ASSERT_TRUE(eventually([&] { return !rec.notices.empty(); }));
    ikev2Store.roundTrip();
    EXPECT_EQ(rec.notices, stopped) << "OpenVPN's";
    ASSERT_EQ(rec.failures.size(), 1U);
    EXPECT_EQ(rec.failures[0].code, stopping);
    EXPECT_EQ(ikev2Store.notices, std::vector<tunnel::TunnelNotice>{}) << "the profile store told OpenVPN's";
    disconnect();
    rec.notices.clear();
    rec.failures.clear();

    ASSERT_TRUE(ikev2Store.connect());
    listener->tellStopping();
    ASSERT_TRUE(eventually([&] { return !ikev2Store.notices.empty(); }));
    ikev2Store.stop();
    EXPECT_EQ(ikev2Store.notices, stopped) << "IKEv2's";
    std::optional<common::Result<ipc::LastDisconnectErrorReply>> answered; // after what was pushed before
    manager->fetchLastDisconnectError([&](auto r) { answered = std::move(r); });
    ASSERT_TRUE(eventually([&] { return answered.has_value(); }));
    EXPECT_EQ(rec.notices, std::vector<tunnel::TunnelNotice>{}) << "the VPN manager told IKEv2's";
    EXPECT_TRUE(rec.failures.empty());
}

// The machine has one tunnel at a time, of either kind: another allowed user's IKEv2 start, of a
// profile of its own, is refused with the reason while this user's OpenVPN tunnel runs, with
// nothing handed to charon (which would take it), and that tunnel stays as it is. Once the tunnel
// is down, the same start goes through.
TEST_F(HelperStackTest, AnotherUsersIkev2StartIsRefusedWhileThisUsersOpenVpnTunnelRuns)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the other client runs as another user: needs root";
    }
    static constexpr uid_t kOther = 65534;
    alsoAllowed = {kOther};
    withIkev2 = true;
    viciPath = dir.filePath(QStringLiteral("charon.vici"));
    caBundle = dir.filePath(QStringLiteral("ca-bundle.crt"));
    ASSERT_TRUE(writeFile(*caBundle, kTestAuthority));
    AgreeableCharon charon(viciPath);
    ASSERT_TRUE(charon.listening());
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socketPath).constData(), 0666), 0);
    OtherUserClient other(socketPath, kOther);
    ASSERT_TRUE(other.ask(ipc::RegisterRequest{}));
    ipc::VpnProfileRecord bobsIkev2;
    bobsIkev2.enabled = true;
    bobsIkev2.hasProtocol = true;
    bobsIkev2.ikev2 =
        ipc::Ikev2ProtocolRecord{"192.0.2.9", "vpn.example", "bob@example.com", "bob-ref", 0, false, true, false};
    ASSERT_TRUE(other.reply(ipc::ProfileSaveRequest{bobsIkev2}).ok);

    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    const auto busy = other.reply(ipc::ProfileStartRequest{QStringLiteral("bob's secret")});
    ASSERT_FALSE(busy.ok) << "the other user's IKEv2 connection was started beside this user's tunnel";
    ASSERT_TRUE(busy.error.has_value());
    EXPECT_EQ(busy.error->domain, QLatin1String(ipc::kProfileErrorDomain));
    EXPECT_EQ(busy.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed));
    EXPECT_EQ(busy.error->localizedDescription, QLatin1String(kAnotherUsersTunnel));
    for (const char* command : {"load-shared", "load-conn", "initiate"}) {
        EXPECT_FALSE(charon.wasAsked(command)) << command;
    }
    EXPECT_FALSE(ikev2->isActive());
    EXPECT_EQ(ikev2->status(kOther), 1) << "the other user's profile is not idle";
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected) << "the other user's start ended this tunnel";
    EXPECT_EQ(provider->tunnelOwner(), std::optional<uid_t>(::geteuid()));
    disconnect();

    ASSERT_TRUE(other.reply(ipc::ProfileStartRequest{QStringLiteral("bob's secret")}).ok)
        << "the other user's start is refused with no tunnel up";
    EXPECT_TRUE(eventually([&] { return charon.wasAsked("initiate"); }));
    EXPECT_EQ(ikev2->owner(), std::optional<uid_t>(kOther));
    EXPECT_TRUE(other.reply(ipc::ProfileStopRequest{}).ok);
    EXPECT_TRUE(rec.failures.empty());
}

TEST_F(HelperStackTest, AWrongPasswordIsAnAuthFailedLineAndAFailure)
{
    ASSERT_EQ(configure("alice", "wrong", "right"), true);
    EXPECT_FALSE(connect().has_value());
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty() && rec.saw(QStringLiteral("AUTH_FAILED")); }));
    EXPECT_EQ(rec.failures[0].code, static_cast<std::int64_t>(ipc::TunnelErrorCode::AuthenticationFailed));
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::disconnected);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), tunnel::VPNStatus::connected), 0);
    ASSERT_TRUE(provider->lastDisconnectError(::getuid()).has_value());
    EXPECT_EQ(provider->lastDisconnectError(::getuid())->underlying->localizedDescription, "auth-failure");
}

TEST_F(HelperStackTest, ATunnelThatEndsByItselfIsAFailureWithItsReason)
{
    ASSERT_EQ(configure("alice", "pw", "pw", "drop"), true);
    connect();
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty(); }));
    EXPECT_EQ(rec.failures[0].code, static_cast<std::int64_t>(ipc::TunnelErrorCode::TunnelFailed));
    EXPECT_TRUE(rec.failures[0].localizedDescription.contains(QLatin1String("ping-exit")));
    ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::disconnected; }));
}

TEST_F(HelperStackTest, AnOpenvpnThatDiesEarlyIsAFailureThatQuotesNoneOfItsOutput)
{
    ASSERT_EQ(configure("alice", "pw", "pw", "exit-early"), true);
    connect();
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty(); }));
    const QString description = rec.failures[0].localizedDescription;
    EXPECT_TRUE(
        description.contains(QLatin1String("openvpn exited with code 1 before its management interface was up")))
        << description.toStdString();
    EXPECT_FALSE(description.contains(QLatin1String("Options error"))) << description.toStdString();
}

// openvpn quotes what it read when a file is not what it expects: none of it may reach the
// application, neither in the failure event nor in the last disconnect error.
TEST_F(HelperStackTest, FailureTextsHoldOnlyStateNamesAndTheHelpersOwnWords)
{
    ASSERT_EQ(configure("alice", "pw", "pw", "fatal"), true);
    connect();
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty(); }));
    ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::disconnected; }));
    const auto last = provider->lastDisconnectError(::getuid());
    ASSERT_TRUE(last.has_value());
    ASSERT_TRUE(last->underlying.has_value());
    for (const QString& text :
         {rec.failures[0].localizedDescription, last->localizedDescription, last->underlying->localizedDescription}) {
        EXPECT_FALSE(text.contains(QLatin1String("root")) || text.contains(QLatin1String("secret")) ||
                     text.contains(QLatin1String("shadow")))
            << text.toStdString();
    }
    EXPECT_EQ(last->underlying->localizedDescription, "openvpn exited (fatal error; its text is in the helper's log)");
}

TEST_F(HelperStackTest, OpenvpnGetsTheProfileTheHelperComposedNotTheTextItReceived)
{
    const QByteArray received = QByteArray("# from the server list\r\nclient\r\n  dev   tun\r\n; note\r\n"
                                           "remote 192.0.2.1 1194 # the server\r\nauth-user-pass\r\n") +
                                kCaBlock;
    ASSERT_EQ(configure("alice", "pw", "pw", "ok", received), true);
    const QByteArray composed = QByteArray("client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n") + kCaBlock;
    EXPECT_EQ(readFile(store.openVpnProfilePath(::getuid())), composed);
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    EXPECT_EQ(readFile(profileSeen), composed);
    disconnect();
}

// Through the helper's socket: a profile that spells out openvpn's own defaults is stored and
// run as it is; a weaker setting is refused with its reason and leaves the stored profile as it
// was, or is composed away before openvpn sees the profile.
TEST_F(HelperStackTest, OpenvpnsDefaultsPassAndWeakerSettingsNeverReachOpenvpn)
{
    const QByteArray head = "client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n";
    struct Row {
        QByteArray lines;
        std::optional<QByteArray> composed; // none: refused
        const char* reason = "";
    };
    const std::vector<Row> rows{
        {"auth SHA1\ntls-cert-profile legacy\n", "auth SHA1\ntls-cert-profile legacy\n"},
        {"data-ciphers DES-EDE3-CBC\n", std::nullopt, "directive \"data-ciphers\" takes only AEAD ciphers or AES-CBC"},
        {"data-ciphers-fallback bf-cbc\n", std::nullopt, "directive \"data-ciphers-fallback\" takes only AEAD"},
        {"tls-version-max 1.1\n", std::nullopt, "directive \"tls-version-max\" may not be below 1.2"},
        {"tls-cipher kRSA\n", std::nullopt, "directive \"tls-cipher\" may not take in suites without forward secrecy"},
        {"tls-cipher AES256-SHA\n", std::nullopt, "without forward secrecy"},
        {"reneg-bytes 0\nreneg-sec -1\n", ""},
        {"reneg-sec 4294967296\nreneg-sec 0.9\nreneg-sec 2147483647\n", ""},
        {"port 22\n", "rport 22\n"},
        {"tls-cipher DEFAULT\n", "tls-cipher \"DEFAULT:!aNULL:!eNULL:!kRSA:!kPSK:!kRSAPSK:!kSRP\"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines.toStdString());
        const QByteArray stored = readFile(store.openVpnProfilePath(::getuid()));
        rec.frameworkLogs.clear();
        const auto configured = configure("alice", "pw", "pw", "ok", head + row.lines + kCaBlock);
        if (!row.composed) {
            EXPECT_EQ(configured, false);
            ASSERT_FALSE(rec.frameworkLogs.empty());
            EXPECT_TRUE(rec.frameworkLogs.back().contains(QLatin1String(row.reason)))
                << rec.frameworkLogs.back().toStdString();
            EXPECT_EQ(readFile(store.openVpnProfilePath(::getuid())), stored)
                << "a refused profile changes nothing stored";
            continue;
        }
        ASSERT_EQ(configured, true);
        const QByteArray composed = head + *row.composed + kCaBlock;
        EXPECT_EQ(readFile(store.openVpnProfilePath(::getuid())), composed);
        const auto before = statuses.size();
        manager->connectVPN([](std::optional<QString>) {});
        ASSERT_TRUE(eventually([&] {
            return statuses.size() > before && (statuses.back() == tunnel::VPNStatus::connected ||
                                                statuses.back() == tunnel::VPNStatus::disconnected);
        }));
        ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
        EXPECT_EQ(readFile(profileSeen), composed);
        disconnect();
    }
}

TEST_F(HelperStackTest, AStoredProfileInAnotherFormIsRewrittenBeforeOpenvpnRuns)
{
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    // As an older helper stored it: the received text itself.
    ASSERT_TRUE(
        writeFile(store.openVpnProfilePath(::getuid()), "# old\r\nclient\r\ndev tun\r\nremote 192.0.2.1 1194\r\n"
                                                        "auth-user-pass\r\n" +
                                                            QByteArray(kCaBlock)));
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    EXPECT_EQ(readFile(profileSeen), kConfig);
    EXPECT_EQ(readFile(store.openVpnProfilePath(::getuid())), kConfig);
    disconnect();
}

TEST_F(HelperStackTest, SmugglingConfigurationsAreRefusedAtConfigureAndAtConnect)
{
    for (const QByteArray& config : smugglingConfigurations()) {
        rec.frameworkLogs.clear();
        EXPECT_EQ(configure("alice", "pw", "pw", "ok", config), false);
        ASSERT_FALSE(rec.frameworkLogs.empty());
        EXPECT_TRUE(rec.frameworkLogs.back().contains(QLatin1String("The OpenVPN configuration was refused")));
        EXPECT_FALSE(store.hasOpenVpnProfile(::getuid()));
    }
    // One that reached the profile folder some other way (over one configured) is refused before
    // openvpn runs.
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    ASSERT_TRUE(writeFile(store.openVpnProfilePath(::getuid()), smugglingConfigurations().front()));
    auto error = connect();
    ASSERT_TRUE(error && *error);
    EXPECT_TRUE((*error)->contains(QLatin1String("The OpenVPN configuration was refused"))) << (*error)->toStdString();
    EXPECT_FALSE(QFile::exists(profileSeen)) << "openvpn never ran";
}

// A configure that is refused leaves no profile to start: the status says there is none, a connect
// fails with the refusal's reason, and openvpn runs neither the profile stored before nor its
// credentials. The next configure that passes is run again.
TEST_F(HelperStackTest, AConnectAfterARefusedConfigureFailsWithTheRefusalsReason)
{
    struct Row {
        const char* name;
        QByteArray user;
        QByteArray config;
        const char* reason;
    };
    const Row rows[] = {
        {"ARefusedProfile", "bob", kConfig + "up /bin/sh\n", "directive \"up\""},
        {"CredentialsThatCannotBeSent", "bob\nsignal SIGTERM", kConfig, "contains a line break or NUL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(configure("alice", "pw", "pw"), true);
        ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::disconnected; }));
        QFile::remove(profileSeen);
        EXPECT_EQ(configure(row.user, "new", "pw", "ok", row.config), false);
        EXPECT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::invalid; }))
            << "the status still shows a profile";

        auto error = connect();
        ASSERT_TRUE(error && *error) << "the connect was answered ok";
        EXPECT_TRUE((*error)->contains(QLatin1String(row.reason))) << (*error)->toStdString();
        EXPECT_FALSE(QFile::exists(profileSeen)) << "openvpn ran the profile stored before";
        EXPECT_NE(manager->vpnStatus(), tunnel::VPNStatus::connected);
    }
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    statuses.clear();
    EXPECT_FALSE(connect().has_value());
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    disconnect();
}

TEST_F(HelperStackTest, StartRefusals)
{
    auto error = connect();
    ASSERT_TRUE(error && *error);
    EXPECT_TRUE((*error)->contains(QLatin1String("no OpenVPN profile is configured")));

    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    EXPECT_FALSE(connect().has_value());
    error.reset();
    manager->connectVPN([&](std::optional<QString> e) { error = e; });
    ASSERT_TRUE(eventually([&] { return error.has_value(); }));
    ASSERT_TRUE(*error);
    EXPECT_TRUE((*error)->contains(QLatin1String("already running")));
    disconnect();
}

TEST_F(HelperStackTest, CredentialsThatCouldInjectCommandsAreRefused)
{
    EXPECT_EQ(configure("alice", "pw\nsignal SIGTERM", "pw"), false);
    ASSERT_FALSE(rec.frameworkLogs.empty());
    EXPECT_TRUE(rec.frameworkLogs.back().contains(QLatin1String("line break")));
    EXPECT_FALSE(store.hasOpenVpnProfile(::getuid()));
}

TEST_F(HelperStackTest, TheStoredProfileIsReadableByItsOwnerOnly)
{
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    EXPECT_EQ(QFile::permissions(store.openVpnProfilePath(::getuid())),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QFile::permissions(store.folder()) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    QFile profile(store.openVpnProfilePath(::getuid()));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(profile.readAll().contains("pw\n")) << "credentials are never written";
}

TEST_F(HelperStackTest, AMissingOpenvpnIsAStartError)
{
    connection.reset();
    manager.reset();
    listener.reset();
    provider.reset();
    start(dir.filePath(QStringLiteral("no-such-openvpn")));
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    auto error = connect();
    ASSERT_TRUE(error && *error);
    EXPECT_TRUE((*error)->contains(QLatin1String("openvpn is not installed")));
}

// The listener alone, on the virtual clock, with a client that writes raw frames.
// What the sessions of a helper that is gone left in the run folder (its profile copies, keys
// inline, and its management sockets) goes at the next start: the helper's own user's files of a
// process that is gone, nothing else. Another user's file of the same shape stays, and so do this
// process's and other names.
TEST(RunFolderLeftovers, OnlyTheHelperUsersFilesOfSessionsThatAreGoneAreRemoved)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file of another user takes root to make";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 gone = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    const auto name = [&](const char* shape, qint64 pid, int session) {
        return QString::fromLatin1(shape).arg(pid).arg(session);
    };
    const QString profile = name("profile-%1-%2.conf", gone, 1);
    const QString socket = name("management-%1-%2.sock", gone, 2);
    const QString anothers = name("profile-%1-%2.conf", gone, 3);
    const QString running = name("profile-%1-%2.conf", ::getpid(), 4);
    const QString other = QStringLiteral("openvpn-0.conf");
    for (const QString& file : {profile, socket, anothers, running, other}) {
        ASSERT_TRUE(writeFile(dir.filePath(file), "key material\n"));
    }
    ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(anothers)).constData(), 54321, 54321), 0);

    removeLeftRunFiles(dir.path());
    for (const QString& file : {profile, socket}) {
        EXPECT_FALSE(QFile::exists(dir.filePath(file))) << file.toStdString() << " stayed";
    }
    for (const QString& file : {anothers, running, other}) {
        EXPECT_TRUE(QFile::exists(dir.filePath(file))) << file.toStdString() << " was removed";
    }
}

class HelperStallTest : public ::testing::Test {
protected:
    static constexpr qint64 kLimitMs = 3000;

    common::coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    QString socketPath = dir.filePath(QStringLiteral("helper.sock"));
    TunnelProfileStore store{dir.filePath(QStringLiteral("state"))};
    std::unique_ptr<PacketTunnelProvider> provider;
    std::unique_ptr<IPCListener> listener;
    QLocalSocket client;
    ipc::FrameReader answers;
    int answerCount = 0;
    bool disconnected = false;

    void SetUp() override
    {
        ASSERT_TRUE(store.prepare());
        provider = std::make_unique<PacketTunnelProvider>(store, OpenVpnSettings{});
        PeerPolicy policy;
        policy.uids.insert(::getuid());
        listener = std::make_unique<IPCListener>(IPCListener::Settings{socketPath, policy, std::nullopt, std::nullopt,
                                                                       kLimitMs},
                                                 *provider, store, nullptr);
        ASSERT_TRUE(listener->startListener());
        QObject::connect(&client, &QLocalSocket::readyRead, [this] {
            answers.append(client.readAll());
            while (auto body = answers.next()) {
                ++answerCount;
            }
        });
        QObject::connect(&client, &QLocalSocket::disconnected, [this] { disconnected = true; });
        client.connectToServer(socketPath);
        ASSERT_TRUE(eventually([&] { return listener->clientCount() == 1; }));
        send(ipc::RegisterRequest{});
        ASSERT_TRUE(eventually([&] { return answerCount == 1; }));
    }

    void TearDown() override
    {
        client.abort();
        listener.reset();
        provider.reset();
    }

    static QByteArray frame(const ipc::ClientMessage& message)
    {
        return ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{7, message}));
    }
    void send(const ipc::ClientMessage& message) { client.write(frame(message)); }
};

TEST_F(HelperStallTest, AMessageThatStartsAndStallsIsDroppedAfterTheLimit)
{
    const QByteArray next = frame(ipc::LastDisconnectErrorRequest{});
    client.write(next.left(6));
    // The listener watches from the moment it has read the start of the message.
    ASSERT_TRUE(eventually([&] { return clock->pendingTimers() == 1; }));
    clock->advanceBy(kLimitMs - 1);
    EXPECT_EQ(listener->clientCount(), 1);
    clock->advanceBy(1);
    EXPECT_EQ(listener->clientCount(), 0);
    EXPECT_TRUE(eventually([&] { return disconnected; }));
}

TEST_F(HelperStallTest, AMessageThatArrivesWholeInTimeIsAnswered)
{
    const QByteArray next = frame(ipc::LastDisconnectErrorRequest{});
    client.write(next.left(6));
    ASSERT_TRUE(eventually([&] { return clock->pendingTimers() == 1; }));
    clock->advanceBy(kLimitMs - 1);
    client.write(next.mid(6));
    ASSERT_TRUE(eventually([&] { return answerCount == 2; }));
    EXPECT_EQ(clock->pendingTimers(), 0U) << "a whole message ends the watch";
    clock->advanceBy(10 * kLimitMs);
    EXPECT_EQ(listener->clientCount(), 1) << "an idle connection between messages is kept";
}

TEST_F(HelperStallTest, EachMessageGetsTheWholeLimit)
{
    // One whole message and the start of the next in one write: the watch starts anew.
    const QByteArray next = frame(ipc::LastDisconnectErrorRequest{});
    clock->advanceBy(1000);
    client.write(next.left(6));
    ASSERT_TRUE(eventually([&] { return clock->pendingTimers() == 1; }));
    clock->advanceBy(kLimitMs - 1000);
    client.write(next.mid(6) + next.left(6));
    ASSERT_TRUE(eventually([&] { return answerCount == 2; }));
    clock->advanceBy(kLimitMs - 1);
    EXPECT_EQ(listener->clientCount(), 1);
    clock->advanceBy(1);
    EXPECT_EQ(listener->clientCount(), 0);
}

} // namespace
} // namespace tanvex::extension
