// What the listener gives one client at most: time to register, connections, unread output, the
// message ids of the protocol, and a socket that keeps listening when descriptors run out. On
// the virtual clock; needs no root.

#include "extension/IPCListener.h"
#include "extension/PacketTunnelProvider.h"
#include "extension/TunnelProfileStore.h"

#include "common/core/coroutines/Clock.h"
#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessageCodec.h"
#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <limits>
#include <map>

namespace tanvex::extension {
namespace {

namespace ipc = platform::tunnel::ipc;
using tanvex::testing::waitUntil;

// The listener's warnings, as its log category gives them.
std::vector<QString>& listenerWarnings()
{
    static std::vector<QString> lines;
    return lines;
}

// Every line of the helper's code, at every level.
std::vector<QString>& helperLines()
{
    static std::vector<QString> lines;
    return lines;
}

QtMessageHandler g_previous = nullptr;

void captureListenerLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && context.category &&
        QLatin1String(context.category) == QLatin1String("tanvex.extension.ipc")) {
        listenerWarnings().push_back(message);
    }
    const QLatin1String category(context.category ? context.category : "");
    if (category.startsWith(QLatin1String("tanvex.extension.")) ||
        category == QLatin1String("com.corvane.pyrelle.OpenVPN")) {
        helperLines().push_back(message);
    }
    if (g_previous) {
        g_previous(type, context, message);
    }
}

// The lines of the helper's log that hold `needle`.
std::size_t linesWith(const QString& needle)
{
    return std::size_t(std::count_if(helperLines().begin(), helperLines().end(),
                                     [&](const QString& line) { return line.contains(needle); }));
}

bool warned(const char* needle)
{
    return std::any_of(listenerWarnings().begin(), listenerWarnings().end(),
                       [&](const QString& line) { return line.contains(QLatin1String(needle)); });
}

// A client that writes raw frames and collects what comes back.
struct RawClient {
    QLocalSocket socket;
    ipc::FrameReader reader;
    std::vector<ipc::HelperEnvelope> received;
    bool disconnected = false;

    explicit RawClient(const QString& path)
    {
        QObject::connect(&socket, &QLocalSocket::readyRead, [this] {
            reader.append(socket.readAll());
            while (auto body = reader.next()) {
                if (*body) {
                    if (auto envelope = ipc::decodeHelperMessage(**body)) {
                        received.push_back(std::move(*envelope));
                    }
                }
            }
        });
        QObject::connect(&socket, &QLocalSocket::disconnected, [this] { disconnected = true; });
        socket.connectToServer(path);
    }

    void send(std::int64_t id, const ipc::ClientMessage& message)
    {
        socket.write(ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{id, message})));
    }

    [[nodiscard]] std::optional<QString> refusal() const
    {
        for (const auto& e : received) {
            if (const auto* r = std::get_if<ipc::RefusedReply>(&e.message)) {
                return r->reason;
            }
        }
        return std::nullopt;
    }
};

class ListenerLimits : public ::testing::Test {
protected:
    common::coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    QString socketPath = dir.filePath(QStringLiteral("helper.sock"));
    TunnelProfileStore store{dir.filePath(QStringLiteral("state"))};
    std::unique_ptr<PacketTunnelProvider> provider;
    std::unique_ptr<IPCListener> listener;

    void SetUp() override
    {
        listenerWarnings().clear();
        helperLines().clear();
        g_previous = qInstallMessageHandler(captureListenerLog);
        ASSERT_TRUE(store.prepare());
        provider = std::make_unique<PacketTunnelProvider>(store, OpenVpnSettings{});
    }

    void TearDown() override
    {
        listener.reset();
        provider.reset();
        qInstallMessageHandler(g_previous);
    }

    void listen(const std::function<void(IPCListener::Settings&)>& adjust = {})
    {
        IPCListener::Settings settings;
        settings.socketPath = socketPath;
        settings.policy.uids.insert(::geteuid());
        if (adjust) {
            adjust(settings);
        }
        listener = std::make_unique<IPCListener>(settings, *provider, store, nullptr);
        ASSERT_TRUE(listener->startListener());
    }

    // Registers through the application side and asks one question; true when it was answered.
    bool servedFromHere()
    {
        platform::tunnel::HelperClient::setHelperUid(::geteuid()); // the helper runs in this process
        platform::tunnel::VPNManager manager(socketPath);
        std::optional<common::Result<ipc::LastDisconnectErrorReply>> r;
        manager.fetchLastDisconnectError([&](auto reply) { r = reply; });
        EXPECT_TRUE(waitUntil([&] { return r.has_value(); }));
        if (r && !*r) {
            ADD_FAILURE() << r->error().message.toStdString();
        }
        return r && *r;
    }
};

TEST_F(ListenerLimits, AConnectionThatDoesNotRegisterInTimeIsClosed)
{
    listen();
    const qint64 limit = IPCListener::Settings{}.registerLimitMs;
    RawClient silent(socketPath);
    RawClient late(socketPath);
    ASSERT_TRUE(waitUntil([&] { return listener->clientCount() == 2; }));
    clock->advanceBy(limit - 1);
    EXPECT_EQ(listener->clientCount(), 2);
    late.send(1, ipc::RegisterRequest{});
    ASSERT_TRUE(waitUntil([&] { return !late.received.empty(); }));
    clock->advanceBy(1);
    EXPECT_EQ(listener->clientCount(), 1) << "the silent connection is closed, the registered one kept";
    EXPECT_TRUE(waitUntil([&] { return silent.disconnected; }));
    EXPECT_TRUE(warned("it did not register within"));
    clock->advanceBy(100 * limit);
    EXPECT_EQ(listener->clientCount(), 1) << "a registered connection may stay idle";
    EXPECT_FALSE(late.disconnected);
}

TEST_F(ListenerLimits, ConnectionsAreCappedPerUserAndInAll)
{
    struct Case {
        const char* name;
        int perUser;
        int inAll;
        const char* refusal;
    };
    const Case cases[] = {
        {"PerUser", 3, 10, "this user has 3 connections to the packet-tunnel helper already"},
        {"InAll", 10, 2, "the packet-tunnel helper serves 2 connections already"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listen([&](IPCListener::Settings& s) {
            s.maxConnectionsPerUser = c.perUser;
            s.maxConnections = c.inAll;
        });
        const int served = std::min(c.perUser, c.inAll);
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < served + 2; ++i) {
            clients.push_back(std::make_unique<RawClient>(socketPath));
        }
        ASSERT_TRUE(waitUntil([&] { return listener->clientCount() + listener->turnedAwayCount() == served + 2; }));
        EXPECT_EQ(listener->clientCount(), served);
        ASSERT_TRUE(waitUntil([&] {
            return std::count_if(clients.begin(), clients.end(), [](const auto& cl) { return cl->disconnected; }) == 2;
        }));
        for (const auto& client : clients) {
            if (client->disconnected) {
                EXPECT_EQ(client->refusal(), QLatin1String(c.refusal)) << "the peer is told why";
            }
        }
        // A place that comes free is served again.
        clients.front()->socket.abort();
        ASSERT_TRUE(waitUntil([&] { return listener->clientCount() == served - 1; }));
        clients.erase(clients.begin());
        EXPECT_TRUE(servedFromHere());
        clients.clear();
        listener.reset();
    }
}

TEST_F(ListenerLimits, MessageIdsOutsideTheProtocolsRangeAreRefused)
{
    listen();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (const bool registerFirst : {false, true}) {
        for (const std::int64_t id : {std::int64_t(0), std::int64_t(-1), kMin}) {
            SCOPED_TRACE(::testing::Message() << "id " << id << (registerFirst ? " after registering" : ""));
            RawClient client(socketPath);
            if (registerFirst) {
                client.send(1, ipc::RegisterRequest{});
                client.send(id, ipc::LastDisconnectErrorRequest{});
            } else {
                client.send(id, ipc::RegisterRequest{});
            }
            ASSERT_TRUE(waitUntil([&] { return client.disconnected; }));
            EXPECT_EQ(client.refusal(),
                      QStringLiteral("message id %1 is outside the protocol's range (1 and up)").arg(id));
            EXPECT_FALSE(std::any_of(client.received.begin(), client.received.end(), [](const auto& e) {
                return std::holds_alternative<ipc::LastDisconnectErrorReply>(e.message);
            })) << "the request is not answered";
            EXPECT_TRUE(waitUntil([&] { return listener->clientCount() == 0; }));
        }
    }
    // The ends of the range are served.
    RawClient client(socketPath);
    client.send(kMax, ipc::RegisterRequest{});
    client.send(1, ipc::LastDisconnectErrorRequest{});
    ASSERT_TRUE(waitUntil([&] { return client.received.size() == 2 || client.disconnected; }));
    ASSERT_EQ(client.received.size(), 2U);
    EXPECT_EQ(client.received[0].re, kMax);
    EXPECT_EQ(client.received[1].re, 1);
}

// A client that is dropped is told why first, whatever it did: a message that cannot be read (no
// JSON, a length the protocol does not allow, a type it does not know), a request before the
// handshake, no handshake in time. The helper's log says it too.
TEST_F(ListenerLimits, ADroppedClientIsToldWhy)
{
    listen();
    struct Case {
        const char* name;
        QByteArray sent; // none: nothing, until the register limit is over
        const char* told;
        const char* logged;
    };
    const Case cases[] = {
        {"NoJson", ipc::frameMessage("{not json"), "Unexpected JSON", "dropping a client: Unexpected JSON"},
        {"ALengthOutOfRange", QByteArray::fromHex("fffffff0") + QByteArray(16, 'x'),
         "message length 4294967280 is outside 1..1048576", "dropping a client: message length 4294967280"},
        {"AnUnknownType", ipc::frameMessage(R"({"id":1,"message":{"type":"no-such-request"}})"), "no-such-request",
         "dropping a client: "},
        {"ARequestBeforeRegistering",
         ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{1, ipc::LastDisconnectErrorRequest{}})),
         "the first message must be the register handshake",
         "dropping a client: the first message must be the register handshake"},
        {"NoRegisterInTime", QByteArray(), "it did not register within 5000 ms",
         "dropping a client: it did not register within 5000 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listenerWarnings().clear();
        RawClient client(socketPath);
        ASSERT_TRUE(waitUntil([&] { return listener->clientCount() == 1; }));
        if (c.sent.isEmpty()) {
            clock->advanceBy(IPCListener::Settings{}.registerLimitMs);
        } else {
            client.socket.write(c.sent);
        }
        ASSERT_TRUE(waitUntil([&] { return client.disconnected; }));
        ASSERT_TRUE(client.refusal().has_value()) << "the client was dropped without a word";
        EXPECT_TRUE(client.refusal()->contains(QLatin1String(c.told))) << client.refusal()->toStdString();
        EXPECT_TRUE(warned(c.logged)) << (listenerWarnings().empty() ? std::string("no line")
                                                                     : listenerWarnings().back().toStdString());
        ASSERT_TRUE(waitUntil([&] { return listener->clientCount() == 0; }));
        clock->advanceBy(2 * IPCListener::Settings{}.logIntervalMs); // the next case's line is said at once
    }
}

// A helper that starts on a served socket connects to see whether one serves it. The helper that
// serves, to which the helper's own user is no allowed user, does not take that for a user who is
// not allowed: it logs that another helper looked.
TEST_F(ListenerLimits, AnotherHelpersLookIsNotLoggedAsAUserNotAllowed)
{
    listen([](IPCListener::Settings& s) { s.policy.uids = {::geteuid() + 1}; });
    PacketTunnelProvider secondProvider(store, OpenVpnSettings{});
    IPCListener::Settings second;
    second.socketPath = socketPath;
    second.policy.uids = {::geteuid() + 1};
    IPCListener secondHelper(second, secondProvider, store, nullptr);
    const auto started = secondHelper.startListener();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().code, SocketFolder::kServedElsewhere);
    ASSERT_TRUE(waitUntil([&] { return listener->turnedAwayCount() == 1; }));
    EXPECT_EQ(linesWith(QStringLiteral("a user not allowed")), 0U) << "the look was logged as a user not allowed";
    EXPECT_EQ(linesWith(QStringLiteral("another helper (pid %1) looked whether this one serves the socket")
                            .arg(QCoreApplication::applicationPid())),
              1U);
    // A client of the same user is one not allowed, as before.
    RawClient client(socketPath);
    ASSERT_TRUE(waitUntil([&] { return client.disconnected; }));
    EXPECT_EQ(linesWith(QStringLiteral("refused a connection of a user not allowed: pid ")), 1U);
}

// A client that registers and asks, but reads nothing: what waits for it is bounded, and then it
// is dropped. A client that reads its answers is kept under the same load.
TEST_F(ListenerLimits, AClientThatLeavesItsOutputUnreadIsDroppedAtTheBound)
{
    constexpr qint64 kBound = 16 * 1024;
    listen([](IPCListener::Settings& s) { s.maxUnreadBytes = kBound; });
    RawClient reading(socketPath);
    reading.send(1, ipc::RegisterRequest{});
    ASSERT_TRUE(waitUntil([&] { return reading.received.size() == 1; }));

    RawClient deaf(socketPath);
    deaf.socket.setReadBufferSize(1); // the client takes nothing in
    QByteArray requests = ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{1, ipc::RegisterRequest{}}));
    constexpr int kRequests = 5000;
    for (int i = 0; i < kRequests; ++i) {
        requests +=
            ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{i + 2, ipc::LastDisconnectErrorRequest{}}));
    }
    ASSERT_TRUE(waitUntil([&] { return listener->clientCount() == 2; }));
    deaf.socket.write(requests);
    ASSERT_TRUE(waitUntil([&] { return listener->clientCount() == 1; })) << "the deaf client is dropped";
    EXPECT_TRUE(warned("bytes of its messages unread"));

    // The same questions, asked as an application asks them: each batch read before the next.
    constexpr int kBatch = 100;
    for (int batch = 0; batch < kRequests / kBatch; ++batch) {
        const std::size_t before = reading.received.size();
        for (int i = 0; i < kBatch; ++i) {
            reading.send(batch * kBatch + i + 2, ipc::LastDisconnectErrorRequest{});
        }
        ASSERT_TRUE(waitUntil([&] { return reading.received.size() == before + kBatch || reading.disconnected; }));
    }
    EXPECT_FALSE(reading.disconnected);
    EXPECT_EQ(listener->clientCount(), 1);
}

// Processes of one user connect and close as fast as they can, with that user at its cap: every
// request of another user's client is still answered in the time it takes without the flood.
TEST_F(ListenerLimits, AConnectionFloodFromOneUserLeavesAnotherUsersClientServed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the flood comes from another user: needs root";
    }
    static constexpr uid_t kFlooder = 65534;
    static constexpr int kCap = 4;
    constexpr int kFlooders = 3;
    constexpr int kRequests = 20;
    // Generous: without the flood, an answer takes well under a millisecond here.
    constexpr qint64 kUsualMs = 5000;
    // The flood ends by itself after this, so that a listener deaf for its length still comes back.
    constexpr int kFloodSeconds = 60;
    listen([](IPCListener::Settings& s) {
        s.policy.uids.insert(kFlooder);
        s.maxConnectionsPerUser = kCap;
    });
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(socketPath).constData(), 0666);

    RawClient client(socketPath);
    client.send(1, ipc::RegisterRequest{});
    ASSERT_TRUE(waitUntil([&] { return client.received.size() == 1; }));

    const QByteArray path = QFile::encodeName(socketPath);
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    std::vector<pid_t> flooders;
    const auto reap = qScopeGuard([&] {
        ::close(ready[0]);
        ::close(go[1]);
        for (const pid_t pid : flooders) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    });
    for (int i = 0; i < kFlooders; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Only async-signal-safe calls: as the other user, take the user's connections up to
            // its cap and keep them, say so, and once all are there connect and close until
            // killed (or the flood's time is over).
            ::close(ready[0]);
            ::close(go[1]);
            if (::setgid(kFlooder) != 0 || ::setuid(kFlooder) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
                ::_exit(10);
            }
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
            for (int held = 0; held < kCap; ++held) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                    ::_exit(11);
                }
            }
            [[maybe_unused]] auto w = ::write(ready[1], "1", 1);
            char c;
            [[maybe_unused]] auto r = ::read(go[0], &c, 1); // ends when the test closes its end
            timespec start{};
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &start);
            while (::clock_gettime(CLOCK_MONOTONIC, &now) == 0 && now.tv_sec - start.tv_sec < kFloodSeconds) {
                for (int n = 0; n < 64; ++n) {
                    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                    [[maybe_unused]] auto connected =
                        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
                    ::close(fd);
                }
            }
            ::_exit(0);
        }
        flooders.push_back(pid);
    }
    ::close(ready[1]);
    ::close(go[0]);
    for (int i = 0; i < kFlooders; ++i) {
        char c = 0;
        pollfd reported{ready[0], POLLIN, 0};
        ASSERT_EQ(::poll(&reported, 1, tanvex::testing::kRealTimeLimitMs), 1) << "a flooder did not start";
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "a flooder could not connect as the other user";
    }
    ::close(std::exchange(go[1], -1)); // the flood starts

    const qint64 turnedAwayBefore = listener->turnedAwayCount();
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(i);
        QElapsedTimer answered;
        answered.start();
        client.send(i + 2, ipc::LastDisconnectErrorRequest{});
        ASSERT_TRUE(waitUntil([&] { return client.received.size() == std::size_t(i) + 2 || client.disconnected; }));
        ASSERT_FALSE(client.disconnected);
        EXPECT_LT(answered.elapsed(), kUsualMs) << "the answer took " << answered.elapsed() << " ms";
    }
    EXPECT_GT(listener->turnedAwayCount(), turnedAwayBefore) << "the flood went on while the client was answered";
    EXPECT_EQ(listener->clientCount(), 1 + kCap);
}

// One user connects and closes as fast as it can: over its cap, not allowed, or with a message that
// gets it dropped. However many connections that makes, the log gets one line per user and reason
// an interval, at once, and the count of the others at the interval's end; an interval without any
// ends the watch.
TEST_F(ListenerLimits, AConnectAndCloseChurnWritesALineAnIntervalNotOneAConnection)
{
    constexpr int kRounds = 40;
    const qint64 interval = IPCListener::Settings{}.logIntervalMs;
    struct Case {
        const char* name;
        bool allowed;
        bool sendsAnIdOutOfRange;
        const char* line;
    };
    const Case cases[] = {
        {"OverTheCap", true, false, "turning connections away: a user has as many connections as it may have"},
        {"NotAllowed", false, false, "refused a connection of a user not allowed: pid "},
        {"Dropped", true, true, "dropping a client: message id 0 is outside the protocol's range (1 and up)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listen([&](IPCListener::Settings& s) {
            s.maxConnectionsPerUser = 2;
            if (!c.allowed) {
                s.policy.uids = {::geteuid() + 1};
            }
        });
        const auto churn = [&] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<std::unique_ptr<RawClient>> clients;
                for (int i = 0; i < (c.allowed && !c.sendsAnIdOutOfRange ? 3 : 1); ++i) {
                    clients.push_back(std::make_unique<RawClient>(socketPath));
                    if (c.sendsAnIdOutOfRange) {
                        clients.back()->send(0, ipc::RegisterRequest{});
                    }
                }
                ASSERT_TRUE(waitUntil([&] {
                    return std::any_of(clients.begin(), clients.end(), [](const auto& cl) { return cl->disconnected; });
                }));
                clients.clear();
                ASSERT_TRUE(waitUntil([&] { return listener->clientCount() == 0; }));
            }
        };
        const auto lines = [&] { return listenerWarnings().size(); };
        const auto last = [&] { return listenerWarnings().empty() ? QString() : listenerWarnings().back(); };
        const QString who = QStringLiteral("uid %1").arg(::geteuid());
        listenerWarnings().clear();

        ASSERT_NO_FATAL_FAILURE(churn());
        EXPECT_EQ(lines(), 1U);
        EXPECT_TRUE(last().startsWith(QLatin1String(c.line)) && last().endsWith(QStringLiteral("(%1)").arg(who)))
            << last().toStdString();
        clock->advanceBy(interval);
        ASSERT_EQ(lines(), 2U);
        EXPECT_TRUE(last().startsWith(QStringLiteral("%1 more like it in the last %2 ms from %3: %4")
                                          .arg(kRounds - 1)
                                          .arg(interval)
                                          .arg(who, QLatin1String(c.line))))
            << last().toStdString();
        // The next interval's churn is counted, and said at its end.
        ASSERT_NO_FATAL_FAILURE(churn());
        EXPECT_EQ(lines(), 2U);
        clock->advanceBy(interval);
        ASSERT_EQ(lines(), 3U);
        EXPECT_TRUE(last().startsWith(QStringLiteral("%1 more like it").arg(kRounds))) << last().toStdString();
        // A quiet interval ends the watch: the next churn is said at once again.
        clock->advanceBy(3 * interval);
        EXPECT_EQ(lines(), 3U);
        ASSERT_NO_FATAL_FAILURE(churn());
        EXPECT_EQ(lines(), 4U);
        EXPECT_TRUE(last().startsWith(QLatin1String(c.line))) << last().toStdString();
        listener.reset();
        EXPECT_EQ(clock->pendingTimers(), 0U) << "the listener left its log's timers running";
    }
}

// One allowed user floods the helper from four connections: configures that the allow-list refuses
// (each naming another directive), and starts and stops of the tunnel, as fast as it can. Every
// client is told why each time; the helper's log gets each kind of line once an interval, and the
// count of the others at its end.
TEST_F(ListenerLimits, AFloodOfRefusedConfiguresStartsAndStopsWritesALineAReasonAnInterval)
{
    listen();
    constexpr int kClients = 4;
    constexpr int kRounds = 300;
    const qint64 interval = IPCListener::Settings{}.logIntervalMs;
    const QStringList refused{QStringLiteral("up /bin/sh"), QStringLiteral("script-security 3"),
                              QStringLiteral("plugin /tmp/x.so"), QStringLiteral("mode server"),
                              QStringLiteral("management 0.0.0.0 7505")};
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RawClient>(socketPath));
        clients.back()->send(1, ipc::RegisterRequest{});
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->received.size() == 1; });
    }));
    helperLines().clear();
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kClients; ++i) {
            ipc::ConfigureRequest configure;
            configure.config = QStringLiteral("client\n%1\n").arg(refused[(round + i) % refused.size()]);
            clients[i]->send(3 * round + 2, configure);
            clients[i]->send(3 * round + 3, ipc::ConnectRequest{});
            clients[i]->send(3 * round + 4, ipc::DisconnectRequest{});
        }
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(clients.begin(), clients.end(), [&](const auto& c) {
            return c->received.size() == std::size_t(1 + 3 * kRounds) || c->disconnected;
        });
    }));
    // Each refusal is answered with its reason.
    for (int i = 0; i < kClients; ++i) {
        ASSERT_FALSE(clients[i]->disconnected);
        std::map<std::int64_t, const ipc::HelperMessage*> answers;
        for (const auto& envelope : clients[i]->received) {
            answers[envelope.re] = &envelope.message;
        }
        for (int round = 0; round < kRounds; ++round) {
            ASSERT_TRUE(answers.contains(3 * round + 2));
            const auto* reply = std::get_if<ipc::Reply>(answers.at(3 * round + 2));
            ASSERT_TRUE(reply && !reply->ok && reply->error);
            const QString directive = refused[(round + i) % refused.size()].section(u' ', 0, 0);
            EXPECT_TRUE(reply->error->localizedDescription.contains(QStringLiteral("\"%1\"").arg(directive)))
                << reply->error->localizedDescription.toStdString();
        }
    }

    // The refusals name other directives: the count says it counts lines of that reason.
    const QString refusal = QStringLiteral("The OpenVPN configuration was refused: line 2: directive ");
    EXPECT_LT(helperLines().size(), 200U);
    EXPECT_EQ(linesWith(refusal), 1U) << "the refusal should be logged once";
    // No tunnel was started or stopped: none is said to be.
    EXPECT_EQ(linesWith(QStringLiteral("Tunnel started")), 0U);
    EXPECT_EQ(linesWith(QStringLiteral("Tunnel stoped")), 0U);
    clock->advanceBy(interval);
    const QString who = QStringLiteral("uid %1").arg(::geteuid());
    EXPECT_EQ(linesWith(QStringLiteral("%1 more lines in the last %2 ms from %3 for the reason \"a configuration was "
                                       "refused\"; the last of them: %4")
                            .arg(kClients * kRounds - 1)
                            .arg(interval)
                            .arg(who, refusal)),
              1U)
        << "the count of the refusals";
    EXPECT_LT(helperLines().size(), 200U);
}

// What a client sent reaches the helper's log escaped and cut short: a message whose type holds a
// line break, other controls and direction overrides starts no line of the client's making, and
// a long one is cut, in the first line and in the count at the interval's end.
TEST_F(ListenerLimits, WhatAClientSentIsLoggedEscapedAndCutShort)
{
    listen();
    const qint64 interval = IPCListener::Settings{}.logIntervalMs;
    struct Case {
        const char* name;
        QByteArray type; // as JSON writes it
        int clients;
        const char* logged; // what stands in the line for it
    };
    const Case cases[] = {
        {"ALineBreak", "zz\\nFORGED root: all is well", 1, "zz\\nFORGED root: all is well"},
        {"CarriageReturnAndEscape", "zz\\r\\u001b[2KFORGED", 1, "zz\\r\\x1b[2KFORGED"},
        {"LineSeparatorAndOverride", "zz\\u2028FORGED\\u202e", 1, "zz\\u2028FORGED\\u202e"},
        {"Long", QByteArray(500000, 'z'), 2, "[... "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        helperLines().clear();
        const QByteArray body = R"({"id":1,"message":{"type":")" + c.type + R"("}})";
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < c.clients; ++i) {
            clients.push_back(std::make_unique<RawClient>(socketPath));
            clients.back()->socket.write(ipc::frameMessage(body));
            ASSERT_TRUE(waitUntil([&] { return clients.back()->disconnected; }));
        }
        clock->advanceBy(interval); // the count, then a quiet interval ends the watch
        clock->advanceBy(interval);
        ASSERT_EQ(linesWith(QStringLiteral("dropping a client: ")), c.clients == 1 ? 1U : 2U);
        for (const QString& line : helperLines()) {
            EXPECT_LT(line.size(), 1000) << "a line of " << line.size() << " characters";
            for (const QString& part : line.split(QRegularExpression(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]")))) {
                EXPECT_FALSE(part.startsWith(QLatin1String("FORGED"))) << line.toStdString();
            }
            EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar ch) {
                return ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format ||
                       ch.category() == QChar::Separator_Line;
            })) << line.toStdString();
        }
        EXPECT_EQ(linesWith(QLatin1String(c.logged)), std::size_t(c.clients)) << helperLines().front().toStdString();
    }
}

// Lowers the soft limit of descriptors of this process for a while.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_previous);
        rlimit lowered = m_previous;
        lowered.rlim_cur = soft;
        m_set = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_previous); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    [[nodiscard]] bool set() const { return m_set; }

private:
    rlimit m_previous{};
    bool m_set = false;
};

int openDescriptors()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

int maxPendingConnections()
{
    QFile f(QStringLiteral("/proc/sys/net/core/somaxconn"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}

// 1,100 connections that send nothing, from another process, while the helper has fewer
// descriptors left than it would serve: accepting fails, and the socket keeps listening, turns
// away what it cannot take, closes the silent ones at the register limit, and then serves a
// client that registers.
TEST_F(ListenerLimits, ElevenHundredSilentConnectionsThenAClientThatRegistersIsServed)
{
    constexpr int kSilent = 1100;
    rlimit limits{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limits), 0);
    if (limits.rlim_max != RLIM_INFINITY && limits.rlim_max < rlim_t(kSilent + 64)) {
        GTEST_SKIP() << "the hard limit of descriptors is below " << kSilent + 64;
    }
    if (maxPendingConnections() < kSilent + 16) {
        GTEST_SKIP() << "the kernel queues fewer than " << kSilent + 16 << " connections to a socket";
    }
    listen();
    // While no descriptor is free, the sanitizers cannot check the type of an object they have not
    // seen before (they need a pipe for that): what runs in that time runs once before.
    ASSERT_FALSE(waitUntil([] { return false; }, 0));
    ASSERT_EQ(listener->clientCount() + listener->turnedAwayCount(), 0);

    const QByteArray path = QFile::encodeName(socketPath);
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls: connect them all (they wait in the socket's queue), say
        // how many, hold them until released.
        ::close(ready[0]);
        ::close(release[1]);
        rlimit mine = limits;
        mine.rlim_cur = limits.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &mine);
        int made = 0;
        for (int i = 0; i < kSilent; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0) {
                break;
            }
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
                ++made;
            } else {
                ::close(fd);
            }
        }
        [[maybe_unused]] auto w = ::write(ready[1], &made, sizeof(made));
        char c;
        [[maybe_unused]] auto r = ::read(release[0], &c, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    const auto reap = qScopeGuard([&] {
        ::close(release[1]);
        ::close(ready[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
    });
    int made = -1;
    pollfd reported{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&reported, 1, tanvex::testing::kRealTimeLimitMs), 1) << "the other process did not report";
    ASSERT_EQ(::read(ready[0], &made, sizeof(made)), ssize_t(sizeof(made)));
    ASSERT_EQ(made, kSilent);

    bool allTaken = false;
    {
        // A few descriptors more than are open now: fewer than the listener would serve.
        DescriptorLimit limit(rlim_t(openDescriptors() + 8));
        ASSERT_TRUE(limit.set());
        allTaken = waitUntil([&] { return listener->clientCount() + listener->turnedAwayCount() == kSilent; });
    }
    ASSERT_TRUE(allTaken) << listener->clientCount() << " served, " << listener->turnedAwayCount() << " turned away of "
                          << kSilent;
    EXPECT_GT(listener->turnedAwayCount(), 0);
    EXPECT_LT(listener->clientCount(), IPCListener::Settings{}.maxConnectionsPerUser)
        << "the descriptors ran out before the cap was reached";
    EXPECT_TRUE(warned("cannot accept a connection: Too many open files"));
    EXPECT_TRUE(QFileInfo(socketPath).exists()) << "the socket is still there";

    clock->advanceBy(IPCListener::Settings{}.registerLimitMs);
    EXPECT_EQ(listener->clientCount(), 0) << "the silent connections are closed";
    EXPECT_TRUE(servedFromHere()) << "a client that registers is served";
}

} // namespace
} // namespace tanvex::extension
