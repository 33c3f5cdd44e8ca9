#include "extension/ikev2/Ikev2ProfileService.h"
#include "extension/ikev2/Ikev2ResolverFile.h"
#include "extension/PeerPolicy.h"
#include "extension/ikev2/ViciMessage.h"
#include "extension/network/tests/FakeRoutes.h"
#include "extension/ikev2/tests/TestAuthority.h"

#include "common/core/coroutines/Clock.h"

#include "tests/support/LoggedMessages.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <linux/rtnetlink.h>

#include <set>
#include <sys/stat.h>

namespace tanvex::extension {
namespace {

using tanvex::testing::waitUntil;
namespace ipc = platform::tunnel::ipc;

// Lets the event loop turn a few times, so that what the stand-in charon wrote is read: a request's
// time limit is a timer of the clock as the helper's own are, and the timers pending do not tell
// whether an answer has been taken yet.
void settle()
{
    QTimer turn;
    turn.start(1);
    int turns = 0;
    waitUntil([&] { return ++turns > 10; });
}
// The user whose requests the service serves here.
constexpr uid_t kUser = 1001;
using vici::Packet;
using vici::PacketType;
using vici::Section;

TEST(ViciMessage, PacketsSurviveTheRoundTrip)
{
    Section inner;
    inner.set("auth", "eap").list("owners", {"alice", "bob"});
    Section msg;
    msg.set("version", "2").list("empty", {}).section("local", inner).set("data", QByteArray(1000, '\x01'));
    auto bytes = vici::encodePacket(Packet{PacketType::CmdRequest, "load-conn", msg});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes->constData()), quint32(bytes->size() - 4));
    auto back = vici::decodePacket(bytes->mid(4));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, PacketType::CmdRequest);
    EXPECT_EQ(back->name, "load-conn");
    EXPECT_EQ(back->message.value("version"), QByteArray("2"));
    ASSERT_NE(back->message.sub("local"), nullptr);
    EXPECT_EQ(back->message.sub("local")->value("auth"), QByteArray("eap"));
    EXPECT_EQ(back->message.value("data")->size(), 1000);
}

TEST(ViciMessage, MalformedInputIsRefused)
{
    const QByteArray cases[] = {
        QByteArray("\x09", 1), // unknown packet type
        QByteArray("\x01\x03\x03key\x00", 6), // value length cut short
        QByteArray("\x01\x01\x01s", 4), // section never ended
        QByteArray("\x01\x02", 2), // section end without start
        QByteArray("\x01\x04\x01l\x03", 5), // key/value inside a list
        QByteArray("\x00\x09load", 6), // name longer than the packet
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(vici::decodePacket(c)) << c.toHex().toStdString();
    }
    Section tooLong;
    tooLong.set(QByteArray(256, 'k'), "v");
    EXPECT_FALSE(vici::encodePacket(Packet{PacketType::CmdResponse, {}, tooLong}));
}

// Plays charon on a VICI socket: keeps the connections, IKE SAs, shared secrets and authorities
// it is given, answers every command as charon does (or with the scripted failure) and records
// what it was asked.
class FakeCharon : public QObject {
public:
    explicit FakeCharon(const QString& path)
    {
        QLocalServer::removeServer(path);
        connect(&server, &QLocalServer::newConnection, this, [this]() {
            while (auto* s = server.nextPendingConnection()) {
                sockets.push_back(s);
                connect(s, &QLocalSocket::readyRead, this, [this, s]() { onData(s); });
            }
        });
        server.listen(path);
    }
    void emitEvent(const QByteArray& name, const Section& message)
    {
        for (auto* s : eventSockets) {
            s->write(*vici::encodePacket(Packet{PacketType::Event, name, message}));
        }
    }
    // Everything it holds, one "kind name" each, sorted.
    [[nodiscard]] std::vector<std::string> holds() const
    {
        std::vector<std::string> out;
        for (const auto& [kind, names] : {std::pair{"conn", &conns}, std::pair{"sa", &sas},
                                          std::pair{"shared", &shared}, std::pair{"authority", &authorities}}) {
            for (const auto& name : *names) {
                out.push_back(std::string(kind) + " " + name.toStdString());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<Packet> commands;
    QByteArray failCommand; // answered with success = no
    bool holdInitiations = false; // initiations go unanswered
    bool silent = false; // takes what is sent and answers nothing, as a stopped charon
    QList<QByteArray> activeTasks; // the requests to the server its IKE SAs wait on
    QByteArray remoteHost; // the server its IKE SAs are listed with (none: not listed)
    // The remote traffic selectors of its child SA (empty: not listed): what the helper asks for.
    QList<QByteArray> childRemote{"0.0.0.0/0", "::/0"};
    std::vector<QLocalSocket*> eventSockets;
    std::set<QByteArray> conns;
    std::set<QByteArray> sas;
    std::set<QByteArray> shared;
    std::set<QByteArray> authorities;

private:
    static QList<QByteArray> listOf(const std::set<QByteArray>& names) { return {names.begin(), names.end()}; }
    static QByteArray firstName(const Section& message)
    {
        return message.entries.empty() ? QByteArray() : message.entries.front().first;
    }
    // What charon does for `p`; false when it refuses.
    bool handle(const Packet& p, Section& answer)
    {
        const auto take = [](std::set<QByteArray>& from, const std::optional<QByteArray>& name) {
            return name && from.erase(*name) > 0;
        };
        if (p.name == "load-conn") {
            conns.insert(firstName(p.message));
        } else if (p.name == "load-shared") {
            shared.insert(p.message.value("id").value_or(QByteArray()));
        } else if (p.name == "load-authority") {
            authorities.insert(firstName(p.message));
        } else if (p.name == "initiate") {
            sas.insert(p.message.value("ike").value_or(QByteArray()));
        } else if (p.name == "terminate") {
            return take(sas, p.message.value("ike"));
        } else if (p.name == "unload-conn") {
            return take(conns, p.message.value("name"));
        } else if (p.name == "unload-shared") {
            take(shared, p.message.value("id")); // charon answers yes also for an unknown id
        } else if (p.name == "unload-authority") {
            return take(authorities, p.message.value("name"));
        } else if (p.name == "get-conns") {
            answer.list("conns", listOf(conns));
        } else if (p.name == "get-shared") {
            answer.list("keys", listOf(shared));
        } else if (p.name == "get-authorities") {
            answer.list("authorities", listOf(authorities));
        }
        return true;
    }
    void onData(QLocalSocket* s)
    {
        auto& buffer = buffers[s];
        buffer += s->readAll();
        while (buffer.size() >= 4) {
            const quint32 len = qFromBigEndian<quint32>(buffer.constData());
            if (quint32(buffer.size()) - 4 < len) {
                return;
            }
            auto p = vici::decodePacket(buffer.mid(4, len));
            buffer.remove(0, 4 + len);
            if (!p) {
                s->abort();
                return;
            }
            if (silent) {
                commands.push_back(*p);
                continue;
            }
            if (p->type == PacketType::EventRegister) {
                if (std::find(eventSockets.begin(), eventSockets.end(), s) == eventSockets.end()) {
                    eventSockets.push_back(s);
                }
                s->write(*vici::encodePacket(Packet{PacketType::EventConfirm, {}, {}}));
                continue;
            }
            commands.push_back(*p);
            if (p->name == "initiate" && holdInitiations) {
                sas.insert(p->message.value("ike").value_or(QByteArray()));
                continue; // answered when the SA is up or failed, which a test plays
            }
            if (p->name == "list-sas") {
                // Each SA asked for as a "list-sa" event to the asking connection, before the answer.
                for (const QByteArray& name : sas) {
                    if (name == p->message.value("ike").value_or(name)) {
                        Section sa;
                        sa.set("state", "CONNECTING");
                        if (!remoteHost.isEmpty()) {
                            sa.set("remote-host", remoteHost);
                        }
                        if (!activeTasks.isEmpty()) {
                            sa.list("tasks-active", activeTasks);
                        }
                        if (!childRemote.isEmpty()) {
                            Section child;
                            child.list("remote-ts", childRemote);
                            Section children;
                            children.section(name, child);
                            sa.section("child-sas", children);
                        }
                        Section event;
                        event.section(name, sa);
                        s->write(*vici::encodePacket(Packet{PacketType::Event, "list-sa", event}));
                    }
                }
            }
            Section answer;
            if (p->name == failCommand || !handle(*p, answer)) {
                answer.set("success", "no").set("errmsg", "peer not responding");
            } else {
                answer.set("success", "yes");
            }
            s->write(*vici::encodePacket(Packet{PacketType::CmdResponse, {}, answer}));
        }
    }
    QLocalServer server;
    std::vector<QLocalSocket*> sockets;
    std::map<QLocalSocket*, QByteArray> buffers;
};

// A certificate that is no authority.
const QByteArray kLeaf = "-----BEGIN CERTIFICATE-----\n"
                         "MIIBczCCARigAwIBAgIUd1SCXgytXxC7bc2JoY4QEfDdn5wwCgYIKoZIzj0EAwIw\n"
                         "DzENMAsGA1UEAwwEbGVhZjAgFw0yNjEyMjgwMDUyMTBaGA8yMTI2MTIwNDAwNTIx\n"
                         "MFowDzENMAsGA1UEAwwEbGVhZjBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABPJi\n"
                         "ZrYQIvEH+pmwFmNWMDw8Fkkg0NPFEm8khbSkHGEYFuzlLMPmjNyf2+1UU0dGg6KM\n"
                         "wdXBBjMoJkJf76delcWjUDBOMB0GA1UdDgQWBBTDZYnwsJjxOFkocb3rfRm99p9c\n"
                         "szAfBgNVHSMEGDAWgBTDZYnwsJjxOFkocb3rfRm99p9cszAMBgNVHRMBAf8EAjAA\n"
                         "MAoGCCqGSM49BAMCA0kAMEYCIQDW30da+6uPviN+iawntdvW79THOqEBNwb9KTHS\n"
                         "1DEZaAIhAOnxONJRUKJByTF1yiUystCY6hANDxS5K8ZBL69p0Few\n"
                         "-----END CERTIFICATE-----";

ipc::VpnProfileRecord goodProfile()
{
    ipc::VpnProfileRecord r;
    r.enabled = true;
    r.hasProtocol = true;
    r.ikev2 = ipc::Ikev2ProtocolRecord{"192.0.2.9", "vpn.example", "alice", "ref", 0, false, true, false};
    return r;
}

class Ikev2ProfileServiceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString viciPath = dir.filePath(QStringLiteral("charon.vici"));
    QString bundlePath = dir.filePath(QStringLiteral("ca-bundle.crt"));
    // The resolver file charon's resolve plugin would write: one of the test's, never the machine's.
    QString resolverPath = dir.filePath(QStringLiteral("resolv.conf"));
    TunnelProfileStore store{dir.filePath(QStringLiteral("state"))};
    // The routes that keep the tunnel's traffic with it go to a table of the test's, never the machine's.
    std::shared_ptr<FakeRoutes> routes = std::make_shared<FakeRoutes>();
    std::unique_ptr<Ikev2ProfileService> service;
    std::vector<std::int64_t> statuses;
    std::vector<QString> logs;

    void SetUp() override
    {
        ASSERT_TRUE(store.prepare());
        writeBundle("# the test authority, with a certificate that is none beside it\n" + kLeaf + "\n" +
                    kTestAuthority + "\n");
        service = newService();
        service->setObserver({[this] { recordStatus(); }, [this](const QString& l) { logs.push_back(l); }});
    }

    [[nodiscard]] std::unique_ptr<Ikev2ProfileService> newService() const
    {
        return std::make_unique<Ikev2ProfileService>(store, viciPath, bundlePath, FakeRoutes::settingsFor(routes),
                                                     resolverPath);
    }

    // The user's status, each time it changes.
    void recordStatus()
    {
        const std::int64_t now = service->status(kUser);
        if (statuses.empty() || statuses.back() != now) {
            statuses.push_back(now);
        }
    }

    void writeBundle(const QByteArray& content)
    {
        QFile bundle(bundlePath);
        ASSERT_TRUE(bundle.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bundle.write(content);
    }

    ipc::Reply start(const QByteArray& secret)
    {
        std::optional<ipc::Reply> reply;
        service->start(kUser, secret, [&](ipc::Reply r) { reply = r; });
        EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
        return reply.value_or(ipc::Reply{});
    }

    std::vector<QByteArray> commandNames(const FakeCharon& charon) const
    {
        std::vector<QByteArray> out;
        for (const auto& c : charon.commands) {
            out.push_back(c.name);
        }
        return out;
    }

    // A new service (on the clock the test installed), whose statuses, lines, shortfalls and
    // failures are recorded; statuses and failures also in `events`, in their order.
    void renew()
    {
        service = newService();
        service->setPeerLog(peerLog);
        service->setObserver({[this] {
                                  recordStatus();
                                  events.push_back("status " + std::to_string(service->status(kUser)));
                              },
                              [this](const QString& l) { logs.push_back(l); },
                              [this](NetworkShortfall s) { shortfalls.push_back(s); },
                              [this](const ipc::TunnelError& e) {
                                  failures.push_back(e);
                                  events.push_back("failure");
                              }});
    }

    // Saves the profile and connects to `charon`.
    void connectTo(FakeCharon& charon)
    {
        ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
        ASSERT_TRUE(start("s").ok);
        ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3 && charon.eventSockets.size() == 1; }));
        statuses.clear();
        events.clear();
    }

    [[nodiscard]] static long count(const FakeCharon& charon, const char* name)
    {
        return std::count_if(charon.commands.begin(), charon.commands.end(),
                             [&](const Packet& p) { return p.name == name; });
    }

    std::shared_ptr<PeerLog> peerLog = std::make_shared<PeerLog>(); // its intervals on the real clock
    std::vector<NetworkShortfall> shortfalls;
    std::vector<ipc::TunnelError> failures;
    std::vector<std::string> events;
};

// The code the application knows an IKEv2 the helper lacks by (it reads no words).
std::optional<std::int64_t> causeOf(const ipc::TunnelError& error)
{
    if (!error.underlying || error.underlying->domain != QLatin1String(ipc::kProfileCauseDomain)) {
        return std::nullopt;
    }
    return error.underlying->code;
}
constexpr auto kCharonUnavailable = static_cast<std::int64_t>(ipc::ProfileCauseCode::CharonUnavailable);

TEST_F(Ikev2ProfileServiceTest, SaveChecksTheProfile)
{
    ipc::VpnProfileRecord plain;
    plain.hasProtocol = true;
    auto r = service->save(kUser, plain);
    ASSERT_FALSE(r.ok);
    ASSERT_TRUE(r.error.has_value()) << "a refusal without its error";
    EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationInvalid));
    EXPECT_EQ(service->status(kUser), 0);
    EXPECT_TRUE(service->save(kUser, goodProfile()).ok);
    EXPECT_EQ(service->status(kUser), 1);
    EXPECT_EQ(statuses, std::vector<std::int64_t>{1});
    EXPECT_EQ(service->load(kUser).profile, goodProfile());
}

TEST_F(Ikev2ProfileServiceTest, WithoutStrongSwanTheStartFailsClearly)
{
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    const tests::LoggedMessages log;
    const auto r = start("secret");
    ASSERT_FALSE(r.ok);
    ASSERT_TRUE(r.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed));
    EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String("strongSwan")))
        << r.error->localizedDescription.toStdString();
    EXPECT_EQ(causeOf(*r.error), kCharonUnavailable);
    EXPECT_EQ(log.containing(QStringLiteral("there is no VICI socket at ") + viciPath).size(), 1)
        << "the helper's log says why too:\n"
        << log.all().join(u'\n').toStdString();
    EXPECT_EQ(service->status(kUser), 1);
}

TEST_F(Ikev2ProfileServiceTest, AStaleSocketOfAStoppedCharonIsAClearStartError)
{
    {
        FakeCharon gone(viciPath); // leaves its socket file behind, like a charon that died
    }
    QFile stale(viciPath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly)) << "a file where the socket was";
    stale.close();
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    const auto r = start("s");
    ASSERT_FALSE(r.ok);
    ASSERT_TRUE(r.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed));
    EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String("strongSwan (charon) is not available")))
        << r.error->localizedDescription.toStdString();
    EXPECT_EQ(causeOf(*r.error), kCharonUnavailable);
    EXPECT_EQ(service->status(kUser), 1);
}

TEST_F(Ikev2ProfileServiceTest, ADisabledOrMissingProfileIsNotStarted)
{
    const auto missing = start("s");
    ASSERT_TRUE(missing.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_EQ(missing.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationInvalid));
    auto disabled = goodProfile();
    disabled.enabled = false;
    ASSERT_TRUE(service->save(kUser, disabled).ok);
    const auto off = start("s");
    ASSERT_TRUE(off.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_EQ(off.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationDisabled));
}

// The commands of a release that finds the connection, its secret and its authority in charon.
const std::vector<QByteArray> kRelease{"get-conns",     "terminate",   "get-shared",      "get-authorities",
                                       "unload-shared", "unload-conn", "unload-authority"};
const std::vector<QByteArray> kStart{"load-authority", "load-shared", "load-conn", "initiate"};
// The command of a start that charon took: its list of our IKE SA (for what the SA carries) comes
// before the status says connected.
const std::vector<QByteArray> kUp{"list-sas"};

std::vector<QByteArray> operator+(std::vector<QByteArray> a, const std::vector<QByteArray>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Ikev2ProfileServiceTest, StartHandsConnectionAndSecretToCharonThenStopUnloadsThem)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    statuses.clear();
    ASSERT_TRUE(start("eap secret").ok);
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3; }));
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{2, 3}));
    ASSERT_EQ(commandNames(charon), kStart + kUp);
    EXPECT_EQ(charon.commands[4].message.value("ike"), QByteArray(Ikev2ProfileService::kConnectionName));
    const auto* authority = charon.commands[0].message.sub("tanvex-ikev2-ca-0");
    ASSERT_NE(authority, nullptr) << "one authority: the certificate that is none is left out";
    EXPECT_EQ(authority->value("cacert"), kTestAuthority);
    const auto& shared = charon.commands[1].message;
    EXPECT_EQ(shared.value("type"), QByteArray("EAP"));
    EXPECT_EQ(shared.value("data"), QByteArray("eap secret"));
    // The login "alice" as a key identifier: no connection that logs in as "alice" the ordinary
    // way is an owner of the secret.
    const QByteArray eapIdentity = "keyid:#616c696365";
    ASSERT_NE(shared.items("owners"), nullptr);
    EXPECT_EQ(*shared.items("owners"), QList<QByteArray>{eapIdentity});
    const auto* conn = charon.commands[2].message.sub(Ikev2ProfileService::kConnectionName);
    ASSERT_NE(conn, nullptr);
    ASSERT_NE(conn->sub("remote"), nullptr);
    EXPECT_EQ(conn->sub("remote")->value("id"), QByteArray("vpn.example"));
    EXPECT_EQ(conn->sub("remote")->value("ca_id"), "keyid:#" + kTestAuthorityKeyId) << "bound to our authority";
    EXPECT_EQ(conn->sub("local")->value("eap_id"), eapIdentity) << "the secret's one owner";

    std::optional<ipc::Reply> stopped;
    service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
    ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
    EXPECT_EQ(service->status(kUser), 1);
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{2, 3, 5, 1}));
    EXPECT_EQ(commandNames(charon), kStart + kUp + kRelease);
    EXPECT_EQ(charon.holds(), std::vector<std::string>{});
}

// Each user's profile is its own, and charon runs one user's connection: another user loads none of
// this user's profile, sees its own status, is refused a start with the reason while this user's
// connection runs, and its stop and remove leave that connection as it is. The connection's lines are
// its owner's.
TEST_F(Ikev2ProfileServiceTest, AnotherUsersRequestsLeaveThisUsersProfileAndConnectionAlone)
{
    constexpr uid_t kOther = 1002;
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    EXPECT_FALSE(service->load(kOther).profile.has_value()) << "the other user loaded this user's profile";
    EXPECT_EQ(service->status(kOther), 0);
    ASSERT_TRUE(start("eap secret").ok);
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3; }));
    EXPECT_EQ(service->owner(), std::optional<uid_t>(kUser));
    EXPECT_EQ(service->status(kOther), 0) << "the other user sees this user's connection";

    auto bobs = goodProfile();
    bobs.ikev2->username = QStringLiteral("bob");
    ASSERT_TRUE(service->save(kOther, bobs).ok);
    EXPECT_EQ(service->status(kOther), 1);
    const std::size_t commands = charon.commands.size();
    std::optional<ipc::Reply> refused;
    service->start(kOther, "bob's secret", [&](ipc::Reply r) { refused = r; });
    ASSERT_TRUE(waitUntil([&] { return refused.has_value(); }));
    ASSERT_FALSE(refused->ok);
    ASSERT_TRUE(refused->error.has_value()) << "a refusal without its error";
    EXPECT_EQ(refused->error->localizedDescription, QLatin1String(kAnotherUsersTunnel));
    for (const auto& request : {std::function<void(std::function<void(ipc::Reply)>)>(
                                    [&](auto done) { service->stop(kOther, std::move(done)); }),
                                std::function<void(std::function<void(ipc::Reply)>)>(
                                    [&](auto done) { service->remove(kOther, std::move(done)); })}) {
        std::optional<ipc::Reply> answered;
        request([&](ipc::Reply r) { answered = r; });
        ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
        EXPECT_TRUE(answered->ok);
    }
    EXPECT_EQ(charon.commands.size(), commands) << "the other user's requests reached charon";
    EXPECT_EQ(service->status(kUser), 3) << "the other user's requests ended this user's connection";
    EXPECT_EQ(service->status(kOther), 0) << "the other user's profile was not removed";
    EXPECT_EQ(service->load(kUser).profile, goodProfile());

    std::optional<ipc::Reply> stopped;
    service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
    ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
    EXPECT_EQ(service->status(kUser), 1);
    EXPECT_EQ(charon.holds(), std::vector<std::string>{});
}

TEST_F(Ikev2ProfileServiceTest, AFailedInitiationEndsIdleWithALogLineAndLeavesNothingInCharon)
{
    FakeCharon charon(viciPath);
    charon.failCommand = "initiate";
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    ASSERT_TRUE(start("s").ok) << "charon took the connection";
    ASSERT_TRUE(waitUntil([&] { return !logs.empty() && service->status(kUser) == 1; }));
    EXPECT_TRUE(logs[0].contains(QLatin1String("peer not responding")));
    EXPECT_EQ(commandNames(charon), kStart + kRelease);
    EXPECT_EQ(charon.holds(), std::vector<std::string>{});
}

TEST_F(Ikev2ProfileServiceTest, ARefusedConnectionTakesTheSecretBackBeforeTheStartIsAnswered)
{
    FakeCharon charon(viciPath);
    charon.failCommand = "load-conn";
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    const auto r = start("s");
    ASSERT_FALSE(r.ok);
    ASSERT_TRUE(r.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String("charon refused the IKEv2 connection")))
        << r.error->localizedDescription.toStdString();
    EXPECT_EQ(causeOf(*r.error), std::nullopt) << "charon is there: it refused";
    EXPECT_EQ(commandNames(charon),
              (std::vector<QByteArray>{"load-authority", "load-shared", "load-conn", "get-conns", "terminate",
                                       "get-shared", "get-authorities", "unload-shared", "unload-authority"}));
    EXPECT_EQ(charon.holds(), std::vector<std::string>{});
    EXPECT_EQ(service->status(kUser), 1);
}

TEST_F(Ikev2ProfileServiceTest, AStopWhileCharonIsStillLoadingAnswersTheStartAndLeavesNothing)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    std::optional<ipc::Reply> started;
    std::optional<ipc::Reply> stopped;
    service->start(kUser, "s", [&](ipc::Reply r) { started = r; });
    service->stop(kUser, [&](ipc::Reply r) { stopped = r; }); // before charon has seen any of the loads
    ASSERT_TRUE(waitUntil([&] { return started.has_value() && stopped.has_value(); }));
    EXPECT_FALSE(started->ok) << "the start was stopped before charon took the connection";
    EXPECT_TRUE(stopped->ok);
    EXPECT_EQ(charon.holds(), std::vector<std::string>{}) << "the release came after the loads";
    EXPECT_EQ(service->status(kUser), 1);
}

// An "ike-updown" or "child-updown" event of our connection.
Section updown(bool up)
{
    Section sa;
    sa.set("state", up ? "ESTABLISHED" : "DELETING").set("remote-host", "192.0.2.9");
    Section message;
    if (up) {
        message.set("up", "yes");
    }
    message.section(Ikev2ProfileService::kConnectionName, sa);
    return message;
}

// The connection is defined so that charon notices a server that went away and connects again by
// itself, also when the server closes it.
TEST_F(Ikev2ProfileServiceTest, TheConnectionHasDeadPeerDetectionAndConnectsAgainByItself)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    ASSERT_TRUE(start("s").ok);
    ASSERT_TRUE(waitUntil([&] { return charon.commands.size() == kStart.size() + kUp.size(); }));
    ASSERT_EQ(commandNames(charon), kStart + kUp);
    const auto* conn = charon.commands[2].message.sub(Ikev2ProfileService::kConnectionName);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->value("dpd_delay"), QByteArray("30s"));
    EXPECT_EQ(conn->value("keyingtries"), QByteArray("3"));
    const auto* children = conn->sub("children");
    ASSERT_TRUE(children && children->sub(Ikev2ProfileService::kConnectionName));
    const auto* child = children->sub(Ikev2ProfileService::kConnectionName);
    EXPECT_EQ(child->value("dpd_action"), QByteArray("restart"));
    EXPECT_EQ(child->value("close_action"), QByteArray("start"));
}

// The families whose traffic the helper holds while the tunnel connects again (its rules that
// answer "no route" to whatever the tunnel does not take).
std::vector<QString> heldRoutes(const FakeRoutes& routes)
{
    std::vector<QString> out;
    for (const RuleEntry& r : routes.network.rules) {
        if (r.protocol == kIkev2RouteMark && r.unreachable && r.ipProtocol == 0) {
            out.push_back(r.family == AF_INET ? QStringLiteral("IPv4") : QStringLiteral("IPv6"));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<QString> kHeld{"IPv4", "IPv6"};

// The machine's uplink in a table of the test's: 10.0.0.2/24 on interface 2, the default route
// through 10.0.0.1; the way to the server, which connecting again counts its time by.
void giveUplink(FakeRoutes& table)
{
    RouteEntry link;
    link.destination = QHostAddress(QStringLiteral("10.0.0.0"));
    link.prefixLength = 24;
    link.ifindex = 2;
    link.protocol = RTPROT_KERNEL;
    RouteEntry way;
    way.destination = QHostAddress(QStringLiteral("0.0.0.0"));
    way.ifindex = 2;
    way.gateway = QHostAddress(QStringLiteral("10.0.0.1"));
    way.protocol = RTPROT_BOOT;
    table.network.routes.push_back(link);
    table.network.routes.push_back(way);
    table.network.addresses.push_back({QHostAddress(QStringLiteral("10.0.0.2")), 24, 2});
}

// IPv6 on the uplink: its default route through the router's link-local address.
void giveRoute6(FakeRoutes& table)
{
    RouteEntry way;
    way.destination = QHostAddress(QStringLiteral("::"));
    way.ifindex = 2;
    way.gateway = QHostAddress(QStringLiteral("fe80::1"));
    way.metric = 1024;
    way.protocol = RTPROT_BOOT;
    table.network.routes.push_back(way);
}

// The network loses its uplink (the routes go with the link, as at a Wi-Fi gap).
void loseUplink(FakeRoutes& table)
{
    std::erase_if(table.network.routes, [](const RouteEntry& r) { return r.protocol != kIkev2RouteMark; });
    table.network.addresses.clear();
}

// The routes that are not the uplink's (giveUplink).
std::vector<QString> routesBesideTheUplink(const FakeRoutes& table)
{
    std::vector<QString> out;
    for (const RouteEntry& r : table.network.routes) {
        if (r.protocol != RTPROT_KERNEL && r.protocol != RTPROT_BOOT) {
            out.push_back(QStringLiteral("%1/%2").arg(r.destination.toString()).arg(r.prefixLength));
        }
    }
    return out;
}

// The tunnel goes down and charon connects it again: meanwhile the status is reasserting (the
// program says "Connecting..."), nothing goes around the tunnel (the internet of both families is
// unreachable in the main table from the moment the tunnel is up, so that it is when charon takes
// the tunnel's own routes down), charon is looked at now and then, nothing is unloaded, and the
// tunnel is connected again when charon's new child SA is up.
TEST_F(Ikev2ProfileServiceTest, ATunnelThatCharonConnectsAgainIsReassertingMeanwhile)
{
    const auto log = std::make_shared<PeerLog>(); // its intervals on the real clock
    common::coroutines::ScopedVirtualClock clock;
    service = newService();
    service->setPeerLog(log);
    service->setObserver({[this] { recordStatus(); }, {}});
    FakeCharon charon(viciPath);
    charon.remoteHost = "192.0.2.9"; // the hold waits for the server
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    ASSERT_TRUE(start("s").ok);
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3 && charon.eventSockets.size() == 1; }));
    EXPECT_EQ(heldRoutes(*routes), kHeld);
    statuses.clear();
    charon.emitEvent("ike-updown", updown(false)); // charon holds its new IKE SA already
    // The look at charon's SAs and the bound of the attempt.
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 4 && clock->pendingTimers() == 2; }));
    EXPECT_EQ(heldRoutes(*routes), kHeld);
    const auto looks = [&] {
        const auto names = commandNames(charon);
        return std::count(names.begin(), names.end(), QByteArray("list-sas")) - long(kUp.size());
    };
    EXPECT_EQ(looks(), 1);
    clock->advanceBy(Ikev2ProfileService::kReconnectCheckMs);
    ASSERT_TRUE(waitUntil([&] { return looks() == 2 && clock->pendingTimers() == 2; }));
    charon.emitEvent("child-updown", updown(true));
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3; }));
    EXPECT_EQ(clock->pendingTimers(), 1U) << "no more looks at charon's SAs once it is up, only the watch of the "
                                             "server";
    EXPECT_EQ(heldRoutes(*routes), kHeld) << "the hold stays for the tunnel's life";
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{4, 3}));
    EXPECT_EQ(commandNames(charon), kStart + kUp + std::vector<QByteArray>(2, "list-sas")) << "nothing unloaded";
    EXPECT_EQ(charon.holds(), (std::vector<std::string>{"authority tanvex-ikev2-ca-0", "conn tanvex-ikev2",
                                                        "sa tanvex-ikev2", "shared tanvex-ikev2"}));
    std::optional<ipc::Reply> stopped;
    service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
    ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
    EXPECT_TRUE(routes->nothingOf(kIkev2RouteMark)) << "the traffic is let go at the end";
}

// The helper watches the server while the tunnel is up: a request of charon's that stays
// unanswered for kUnansweredLimitMs (charon would retransmit it for minutes) has the helper take
// the IKE SA down and make a new one at once, the status reasserting and the traffic held
// meanwhile; a request that is answered in time is none of its business.
TEST_F(Ikev2ProfileServiceTest, AServerThatLeavesCharonsRequestUnansweredIsConnectedAgainByTheHelper)
{
    const auto log = std::make_shared<PeerLog>();
    common::coroutines::ScopedVirtualClock clock;
    service = newService();
    service->setPeerLog(log);
    service->setObserver({[this] { recordStatus(); }, [this](const QString& l) { logs.push_back(l); }});
    FakeCharon charon(viciPath);
    charon.remoteHost = "192.0.2.9"; // the hold waits for the server
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    ASSERT_TRUE(start("s").ok);
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3 && charon.eventSockets.size() == 1; }));
    const auto count = [&](const char* name) {
        const auto names = commandNames(charon);
        return std::count(names.begin(), names.end(), QByteArray(name));
    };
    const auto look = [&] {
        const auto before = count("list-sas");
        clock->advanceBy(Ikev2ProfileService::kLivenessCheckMs);
        EXPECT_TRUE(waitUntil([&] { return count("list-sas") == before + 1 && clock->pendingTimers() == 1; }));
    };
    EXPECT_EQ(heldRoutes(*routes), kHeld);
    // Answered within a look: nothing happens.
    charon.activeTasks = {"IKE_DPD"};
    look();
    charon.activeTasks = {};
    look();
    charon.activeTasks = {"IKE_DPD"};
    for (qint64 waited = 0; waited < Ikev2ProfileService::kUnansweredLimitMs;
         waited += Ikev2ProfileService::kLivenessCheckMs) {
        look();
    }
    EXPECT_EQ(service->status(kUser), 3) << "not yet";
    EXPECT_EQ(count("terminate"), 0);
    statuses.clear();
    clock->advanceBy(Ikev2ProfileService::kLivenessCheckMs);
    ASSERT_TRUE(waitUntil([&] { return count("initiate") == 2; })) << "the helper made no new IKE SA";
    EXPECT_EQ(service->status(kUser), 4);
    EXPECT_EQ(count("terminate"), 1) << "the SA that waited on the server was taken down first";
    // charon tells of the old SA going: the helper's own new one goes on.
    charon.emitEvent("ike-updown", updown(false));
    charon.emitEvent("child-updown", updown(true));
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3; }));
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{4, 3}));
    EXPECT_EQ(count("unload-conn"), 0) << "nothing unloaded";
    EXPECT_EQ(std::count(logs.begin(), logs.end(), QStringLiteral("IKEv2 connection lost; connecting again")), 1)
        << "the old SA's going was taken for charon connecting again";
}

// The tunnel goes down and charon does not bring it back (it gave up, or the server ended it for
// good): once two looks a moment apart found no SA of ours, the helper initiates the connection
// again itself, and again while that fails, until the attempt's time is out; then the connection
// ends as a failed one does, with everything taken out of charon and the traffic let go.
TEST_F(Ikev2ProfileServiceTest, ATunnelThatCharonGivesUpOnIsConnectedAgainByTheHelperUntilItsTimeIsOut)
{
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "gives up later" : "gone at once");
        const auto log = std::make_shared<PeerLog>(); // its intervals on the real clock
        common::coroutines::ScopedVirtualClock clock;
        routes = std::make_shared<FakeRoutes>();
        giveUplink(*routes); // the time of connecting again counts while the server can be reached
        service = newService();
        service->setPeerLog(log);
        service->setObserver({[this] { recordStatus(); }, [this](const QString& l) { logs.push_back(l); }});
        FakeCharon charon(viciPath);
        charon.remoteHost = "192.0.2.9"; // the hold waits for the server
        ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
        statuses.clear();
        logs.clear();
        ASSERT_TRUE(start("s").ok);
        ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3 && charon.eventSockets.size() == 1; }));
        const auto count = [&](const char* name) {
            const auto names = commandNames(charon);
            return std::count(names.begin(), names.end(), QByteArray(name));
        };
        charon.failCommand = "initiate"; // the server does not answer
        if (!later) {
            charon.sas.clear(); // the server ended it
        }
        charon.emitEvent("ike-updown", updown(false));
        ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 4 && clock->pendingTimers() == 2; }));
        settle();
        if (later) {
            charon.sas.clear(); // its rounds of retransmissions are over
            clock->advanceBy(Ikev2ProfileService::kReconnectCheckMs);
            ASSERT_TRUE(waitUntil([&] { return clock->pendingTimers() == 2; }));
            settle();
        }
        EXPECT_EQ(count("initiate"), 1) << "one look that finds none is not enough";
        clock->advanceBy(Ikev2ProfileService::kReconnectCheckMs);
        ASSERT_TRUE(waitUntil([&] { return count("initiate") == 2 && clock->pendingTimers() == 2; }));
        settle();
        EXPECT_EQ(service->status(kUser), 4);
        EXPECT_EQ(heldRoutes(*routes), kHeld);
        clock->advanceBy(Ikev2ProfileService::kReconnectCheckMs);
        ASSERT_TRUE(waitUntil([&] { return count("initiate") == 3; })) << "a failed initiation is made again";
        clock->advanceBy(Ikev2ProfileService::kReconnectLimitMs);
        ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 1 && charon.holds().empty(); }));
        EXPECT_EQ(statuses, (std::vector<std::int64_t>{2, 3, 4, 1}));
        EXPECT_EQ(routesBesideTheUplink(*routes), std::vector<QString>{}) << "the traffic is let go";
        EXPECT_TRUE(routes->nothingOf(kIkev2RouteMark)) << "the traffic is let go";
        EXPECT_NE(std::find_if(logs.begin(), logs.end(),
                               [](const QString& l) { return l.contains(QLatin1String("could not be made again")); }),
                  logs.end());
    }
}

// A connection that goes down on its way up (the server refused the login or showed the wrong
// certificate) was never a tunnel to bring back: it ends at once, as a failed one does.
TEST_F(Ikev2ProfileServiceTest, AConnectionThatGoesDownOnItsWayUpEndsAtOnce)
{
    FakeCharon charon(viciPath);
    charon.holdInitiations = true;
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    statuses.clear();
    ASSERT_TRUE(start("s").ok);
    ASSERT_TRUE(waitUntil([&] { return charon.commands.size() == kStart.size() && charon.eventSockets.size() == 1; }));
    charon.sas.clear();
    charon.emitEvent("ike-updown", updown(false));
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 1; }));
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{2, 1})) << "never reasserting";
    EXPECT_EQ(commandNames(charon), kStart + kRelease);
    EXPECT_EQ(charon.holds(), std::vector<std::string>{});
}

TEST_F(Ikev2ProfileServiceTest, ACharonThatGoesAwayTakesTheConnectionWithIt)
{
    auto charon = std::make_unique<FakeCharon>(viciPath);
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    ASSERT_TRUE(start("s").ok);
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3 && charon->eventSockets.size() == 1; }));
    charon.reset();
    EXPECT_TRUE(waitUntil([&] { return service->status(kUser) == 1; }))
        << "not connected through a charon that is gone";
}

TEST_F(Ikev2ProfileServiceTest, AStartDuringTheCleanUpOfTheLastConnectionWaitsForIt)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    ASSERT_TRUE(start("first").ok);
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3; }));
    std::optional<ipc::Reply> stopped;
    service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
    const auto again = start("second");
    ASSERT_TRUE(again.ok);
    ASSERT_TRUE(stopped.has_value()) << "the stop was answered first";
    const auto expected = kStart + kUp + kRelease + kStart + kUp;
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3 && charon.commands.size() == expected.size(); }));
    EXPECT_EQ(commandNames(charon), expected);
    EXPECT_EQ(charon.commands[kStart.size() + kUp.size() + kRelease.size() + 1].message.value("data"),
              QByteArray("second"));
    EXPECT_EQ(charon.holds(), (std::vector<std::string>{"authority tanvex-ikev2-ca-0", "conn tanvex-ikev2",
                                                        "sa tanvex-ikev2", "shared tanvex-ikev2"}));
}

// A helper that was killed with the tunnel up left all of it in charon, beside another program's
// connection. A new one takes out what is named as ours and nothing else, at its start and at a
// stop alike, though it loaded none of it; meanwhile it reports the tunnel going down.
TEST_F(Ikev2ProfileServiceTest, WhatAnEarlierRunLeftInCharonIsTakenOutByName)
{
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    const std::pair<const char*, std::function<void(Ikev2ProfileService&)>> entries[] = {
        {"at the start", [](Ikev2ProfileService& s) { s.clearLeftovers(); }},
        {"at a stop", [](Ikev2ProfileService&) {}},
    };
    for (const auto& [name, entry] : entries) {
        SCOPED_TRACE(name);
        FakeCharon charon(viciPath);
        charon.conns = {"tanvex-ikev2", "office"};
        charon.sas = {"tanvex-ikev2", "office"};
        charon.shared = {"tanvex-ikev2", "office", "tanvex-ikev2x"};
        charon.authorities = {"tanvex-ikev2-ca-0", "tanvex-ikev2-ca-144", "office-ca"};
        service = newService();
        statuses.clear();
        service->setObserver({[this] { recordStatus(); }, {}});
        entry(*service);
        // A stop asked for during the clean-up at the start is answered once it is over.
        std::optional<ipc::Reply> stopped;
        service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
        ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
        EXPECT_TRUE(stopped->ok);
        EXPECT_EQ(charon.holds(), (std::vector<std::string>{"authority office-ca", "conn office", "sa office",
                                                            "shared office", "shared tanvex-ikev2x"}));
        EXPECT_EQ(statuses, (std::vector<std::int64_t>{5, 1})) << "disconnecting while charon held the tunnel";
        EXPECT_EQ(service->status(kUser), 1);
    }
}

// charon's resolve plugin writes the server's name servers into the resolver file as the connection
// comes up, making the file anew (the stand-in charon leaves that to the test, and never takes them
// out again, as a charon that was killed): every end makes the file the network's again, a killed
// helper's next start too.
TEST_F(Ikev2ProfileServiceTest, EveryEndMakesTheResolverFileTheNetworksAgain)
{
    const QByteArray networks = "nameserver 192.168.1.1\nsearch lan\n";
    const QString saved = QDir(store.folder()).filePath(QLatin1String(Ikev2ResolverFile::kStateFile));
    const auto modeOf = [&] {
        struct stat info{};
        return ::stat(QFile::encodeName(resolverPath).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    };
    const auto stopped = [&] {
        std::optional<ipc::Reply> reply;
        service->stop(kUser, [&](ipc::Reply r) { reply = r; });
        return waitUntil([&] { return reply.has_value(); });
    };
    const std::pair<const char*, std::function<void(std::unique_ptr<FakeCharon>&)>> ends[] = {
        {"a stop", [&](std::unique_ptr<FakeCharon>&) { ASSERT_TRUE(stopped()); }},
        {"charon gone",
         [&](std::unique_ptr<FakeCharon>& charon) {
             charon.reset();
             ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 1; }));
         }},
        {"a killed helper's next start",
         [&](std::unique_ptr<FakeCharon>&) {
             service = newService();
             service->clearLeftovers();
             ASSERT_TRUE(stopped()) << "answered once the clean-up is over";
         }},
    };
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(testing::writeFile(resolverPath, networks));
        ASSERT_EQ(::chmod(QFile::encodeName(resolverPath).constData(), 0640), 0);
        auto charon = std::make_unique<FakeCharon>(viciPath);
        service = newService(); // connected to this charon
        ASSERT_NO_FATAL_FAILURE(connectTo(*charon));
        EXPECT_TRUE(QFile::exists(saved)) << "recorded before the start";
        ASSERT_TRUE(QFile::remove(resolverPath));
        ASSERT_TRUE(testing::writeFile(resolverPath, "nameserver 10.242.0.53   # by strongSwan\n" + networks));
        ASSERT_NO_FATAL_FAILURE(end(charon));
        QFile file(resolverPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), networks);
        EXPECT_EQ(modeOf(), 0640u);
        EXPECT_FALSE(QFile::exists(saved));
    }
}

// Another program's connection in charon may be what charon's lines are for: the file is left as
// charon keeps it, and the network's comes back at an end without one.
TEST_F(Ikev2ProfileServiceTest, LinesOfCharonsThatAnotherConnectionMayNeedStayUntilAnEndWithoutOne)
{
    const QByteArray networks = "nameserver 192.168.1.1\n";
    const QByteArray charons = "nameserver 10.7.0.1   # by strongSwan\n" + networks;
    ASSERT_TRUE(testing::writeFile(resolverPath, networks));
    FakeCharon charon(viciPath);
    ASSERT_NO_FATAL_FAILURE(connectTo(charon));
    charon.sas.insert("office");
    ASSERT_TRUE(testing::writeFile(resolverPath, charons));
    const auto stopped = [&] {
        std::optional<ipc::Reply> reply;
        service->stop(kUser, [&](ipc::Reply r) { reply = r; });
        return waitUntil([&] { return reply.has_value(); });
    };
    const auto content = [&] {
        QFile file(resolverPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    ASSERT_TRUE(stopped());
    EXPECT_EQ(content(), charons);
    EXPECT_EQ(charon.holds(), std::vector<std::string>{"sa office"});
    charon.sas.clear();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(content(), networks);
}

TEST_F(Ikev2ProfileServiceTest, AnIdentityThatNamesNoServerIsRefusedAtSaveAndAtStart)
{
    FakeCharon charon(viciPath);
    for (const char* identity : {"", "  ", "%any", "%any6", "*", "*.example", "0.0.0.0", "::"}) {
        SCOPED_TRACE(identity);
        auto profile = goodProfile();
        profile.ikev2->remoteIdentifier = QString::fromLatin1(identity);
        const auto r = service->save(kUser, profile);
        ASSERT_FALSE(r.ok);
        ASSERT_TRUE(r.error.has_value()) << "a refusal without its error";
        EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationInvalid));
        EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String("must be the server's host name")))
            << r.error->localizedDescription.toStdString();
    }
    EXPECT_EQ(service->status(kUser), 0) << "nothing was stored";

    // A profile stored before identities were checked is not started either.
    auto stored = goodProfile();
    stored.ikev2->remoteIdentifier = QStringLiteral("%any");
    ASSERT_TRUE(store.saveIkev2Profile(kUser, stored));
    const auto r = start("s");
    ASSERT_FALSE(r.ok);
    ASSERT_TRUE(r.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationInvalid));
    EXPECT_TRUE(charon.commands.empty()) << "nothing reached charon";
}

TEST_F(Ikev2ProfileServiceTest, WithoutAnAuthorityTheStartIsRefusedAndNothingReachesCharon)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(kUser, goodProfile()).ok);
    struct Case {
        const char* name;
        std::optional<QByteArray> bundle; // none: no file
        const char* says;
    };
    const Case cases[] = {
        {"NoFile", std::nullopt, "there are no certificate authorities at"},
        {"Empty", QByteArray(), "holds no certificate authority"},
        {"OnlyALeaf", kLeaf, "holds no certificate authority"},
        {"NotPem", QByteArray("not a certificate\n"), "holds no certificate authority"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bundlePath);
        if (c.bundle) {
            writeBundle(*c.bundle);
        }
        // A log of its own for each case: the helper says why a start was refused once an interval.
        service->setPeerLog(std::make_shared<PeerLog>());
        const tests::LoggedMessages log;
        const auto r = start("s");
        ASSERT_FALSE(r.ok);
        ASSERT_TRUE(r.error.has_value()) << "no reply came, or a refusal without its error";
        EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed));
        EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String(c.says)))
            << r.error->localizedDescription.toStdString();
        EXPECT_EQ(log.containing(QLatin1String(c.says)).size(), 1) << "the helper's log says why too:\n"
                                                                   << log.all().join(u'\n').toStdString();
        EXPECT_EQ(service->status(kUser), 1);
    }
    EXPECT_TRUE(charon.commands.empty());

    // Started again and again in the same interval, it is refused each time and not said again.
    const tests::LoggedMessages log;
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(start("s").ok);
    }
    EXPECT_EQ(log.containing(QStringLiteral("IKEv2 not started")).size(), 0) << log.all().join(u'\n').toStdString();
}

// VICI's answers come in order on a connection: one that charon leaves unanswered (it is stopped
// or hung) ends the connection at its limit, with everything still awaited; an answered one's limit
// is let go.
TEST(ViciConnection, ARequestCharonLeavesUnansweredEndsTheConnectionAtItsLimit)
{
    QTemporaryDir dir;
    common::coroutines::ScopedVirtualClock clock;
    const QString path = dir.filePath(QStringLiteral("charon.vici"));
    FakeCharon charon(path);
    vici::ViciConnection connection(path);
    std::optional<QString> closed;
    connection.setClosedHandler([&](const QString& why) { closed = why; });
    std::optional<common::Result<Section>> answered;
    connection.request("get-conns", {}, [&](common::Result<Section> r) { answered = std::move(r); }, 3000);
    ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
    EXPECT_TRUE(*answered);
    clock->advanceBy(10 * vici::ViciConnection::kAnswerLimitMs);
    EXPECT_FALSE(closed.has_value()) << "the limit of an answered request ended the connection";

    charon.silent = true;
    std::optional<common::Result<Section>> first;
    std::optional<common::Result<Section>> second;
    connection.request("get-shared", {}, [&](common::Result<Section> r) { first = std::move(r); }, 3000);
    connection.request("get-authorities", {}, [&](common::Result<Section> r) { second = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return charon.commands.size() == 3; })) << "charon took both";
    clock->advanceBy(2999);
    EXPECT_FALSE(first.has_value());
    clock->advanceBy(1);
    ASSERT_TRUE(first.has_value() && second.has_value());
    ASSERT_FALSE(*first);
    EXPECT_EQ(first->error().kind, common::ErrorKind::Timeout);
    EXPECT_EQ(first->error().message, QStringLiteral("charon did not answer \"get-shared\" within 3 s"));
    ASSERT_FALSE(*second);
    EXPECT_EQ(second->error().kind, common::ErrorKind::Timeout) << "the one behind it is not answered either";
    EXPECT_EQ(closed, first->error().message);
    EXPECT_TRUE(connection.isClosed());
    EXPECT_EQ(clock->pendingTimers(), 0U);
}

// charon's own rule and table, with the tunnel's routes of both families through its device (9),
// as charon keeps them while its SA is up.
void giveCharonsTunnel(FakeRoutes& table)
{
    table.addCharonsRule();
    for (const char* any : {"0.0.0.0", "::"}) {
        RouteEntry r;
        r.destination = QHostAddress(QLatin1String(any));
        r.ifindex = 9;
        r.table = Ikev2ProfileService::kCharonRoutingTable;
        table.network.otherRoutes.push_back(r);
    }
}

// A disconnect while charon does not answer (stopped, hung): within a moment the helper lets go of
// the tunnel whatever charon does. Its hold goes and the main table comes before charon's own table
// (whose routes still lead into the tunnel charon holds), so that the machine's traffic of both
// families takes the network's routes again; the stop is answered and the status says
// disconnected (the words match where the traffic goes). A start meanwhile is refused as one
// without charon rather than left waiting; once charon answers, the connection is taken out of it
// and nothing of the helper's is left.
TEST_F(Ikev2ProfileServiceTest, ADisconnectWhileCharonDoesNotAnswerLetsGoOfTheTunnelAtOnceAndTheRestOnceItAnswers)
{
    common::coroutines::ScopedVirtualClock clock;
    giveUplink(*routes);
    giveRoute6(*routes);
    giveCharonsTunnel(*routes);
    renew();
    FakeCharon charon(viciPath);
    charon.remoteHost = "192.0.2.9"; // the hold waits for the server
    ASSERT_NO_FATAL_FAILURE(connectTo(charon));
    ASSERT_EQ(heldRoutes(*routes), kHeld);
    ASSERT_EQ(routes->where(QStringLiteral("203.0.113.5")), "dev 9 (table 220)");
    charon.silent = true;
    std::optional<ipc::Reply> stopped;
    service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
    ASSERT_TRUE(waitUntil([&] { return count(charon, "terminate") == 1; }));
    clock->advanceBy(Ikev2ProfileService::kReleaseRoutesMs - 1);
    EXPECT_EQ(heldRoutes(*routes), kHeld);
    EXPECT_EQ(service->status(kUser), 5);
    EXPECT_FALSE(stopped.has_value());
    EXPECT_EQ(routes->where(QStringLiteral("2001:db8:beef::1")), "dev 9 (table 220)")
        << "no IPv6 outside while the tunnel is being taken down";
    clock->advanceBy(1);
    ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
    EXPECT_TRUE(stopped->ok);
    EXPECT_EQ(heldRoutes(*routes), std::vector<QString>{});
    EXPECT_EQ(routes->where(QStringLiteral("203.0.113.5")), "dev 2 via 10.0.0.1") << "the network's again";
    EXPECT_EQ(routes->where(QStringLiteral("2001:db8:beef::1")), "dev 2 via fe80::1");
    EXPECT_EQ(service->status(kUser), 1) << "the window says the tunnel is down, as it is for the traffic";
    EXPECT_TRUE(failures.empty()) << "a stop that was asked for is no failure";
    const auto refused = start("s");
    ASSERT_FALSE(refused.ok);
    ASSERT_TRUE(refused.error.has_value()) << "no reply came, or a refusal without its error";
    EXPECT_EQ(causeOf(*refused.error), kCharonUnavailable);
    EXPECT_TRUE(refused.error->localizedDescription.contains(QLatin1String("does not answer")))
        << refused.error->localizedDescription.toStdString();
    std::optional<ipc::Reply> again;
    service->stop(kUser, [&](ipc::Reply r) { again = r; });
    ASSERT_TRUE(waitUntil([&] { return again.has_value(); })) << "a stop meanwhile is answered at once";

    clock->advanceBy(vici::ViciConnection::kAnswerLimitMs);
    charon.silent = false;
    const auto asked = charon.commands.size();
    clock->advanceBy(Ikev2ProfileService::kCharonRetryMs);
    ASSERT_TRUE(waitUntil([&] { return charon.holds().empty() && routes->nothingOf(kIkev2RouteMark); }));
    EXPECT_GT(charon.commands.size(), asked);
    EXPECT_EQ(service->status(kUser), 1);
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{5, 1}));
}

// charon moves the connection to another address of the server's (MOBIKE): the helper's next look
// at the IKE SA finds it there, and the hold keeps that address reachable outside the tunnel.
TEST_F(Ikev2ProfileServiceTest, TheHoldFollowsTheServerToTheAddressCharonMovedTo)
{
    common::coroutines::ScopedVirtualClock clock;
    giveUplink(*routes);
    renew();
    FakeCharon charon(viciPath);
    charon.remoteHost = "192.0.2.9";
    ASSERT_NO_FATAL_FAILURE(connectTo(charon));
    ASSERT_EQ(routes->where(QStringLiteral("192.0.2.9")), "dev 2 via 10.0.0.1 (table 16701)");
    ASSERT_EQ(routes->where(QStringLiteral("192.0.2.10")), "unreachable") << "charon's table holds nothing here";

    charon.remoteHost = "192.0.2.10";
    const auto looks = count(charon, "list-sas");
    clock->advanceBy(Ikev2ProfileService::kLivenessCheckMs);
    ASSERT_TRUE(waitUntil([&] { return count(charon, "list-sas") == looks + 1; }));
    EXPECT_TRUE(waitUntil([&] { return routes->where(QStringLiteral("192.0.2.10")) == "dev 2 via 10.0.0.1 (table 16701)"; }))
        << routes->where(QStringLiteral("192.0.2.10"));
    EXPECT_EQ(service->status(kUser), 3);
}

// While connected, a charon that no longer answers is noticed as a server that no longer answers
// is: the helper's look at the IKE SA goes unanswered for kUnansweredLimitMs, the status says
// reasserting (nothing goes around the tunnel) and the user hears that it is connected again; when
// charon does not come back in connecting again's time, the connection ends, told with why (charon
// does not answer) before its status says so.
TEST_F(Ikev2ProfileServiceTest, ACharonThatStopsAnsweringIsNoticedAsALostServerIs)
{
    common::coroutines::ScopedVirtualClock clock;
    giveUplink(*routes);
    renew();
    service->setReconnectLimit(30000);
    FakeCharon charon(viciPath);
    charon.remoteHost = "192.0.2.9";
    ASSERT_NO_FATAL_FAILURE(connectTo(charon));
    charon.silent = true;
    const auto looks = count(charon, "list-sas");
    clock->advanceBy(Ikev2ProfileService::kLivenessCheckMs);
    ASSERT_TRUE(waitUntil([&] { return count(charon, "list-sas") == looks + 1; }));
    clock->advanceBy(Ikev2ProfileService::kUnansweredLimitMs - 1);
    EXPECT_EQ(service->status(kUser), 3);
    clock->advanceBy(1);
    EXPECT_EQ(service->status(kUser), 4);
    EXPECT_EQ(heldRoutes(*routes), kHeld);
    EXPECT_EQ(logs, std::vector<QString>{QStringLiteral("IKEv2 connection lost; connecting again")});

    // charon answers none of the helper's attempts: they all end at their limits, and the helper
    // lets go of the tunnel: the traffic is the network's, and the window says it is down and why.
    clock->advanceBy(30000);
    clock->advanceBy(Ikev2ProfileService::kReleaseRoutesMs + vici::ViciConnection::kAnswerLimitMs);
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 1; }));
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(causeOf(failures[0]), kCharonUnavailable);
    EXPECT_TRUE(failures[0].localizedDescription.contains(QLatin1String("charon does not answer")))
        << failures[0].localizedDescription.toStdString();
    EXPECT_EQ(events, (std::vector<std::string>{"status 4", "failure", "status 1"}));
    EXPECT_EQ(routesBesideTheUplink(*routes), std::vector<QString>{});
    EXPECT_EQ(heldRoutes(*routes), std::vector<QString>{});
    EXPECT_EQ(routes->where(QStringLiteral("203.0.113.5")), "dev 2 via 10.0.0.1");
    charon.silent = false;
    clock->advanceBy(Ikev2ProfileService::kCharonRetryMs);
    ASSERT_TRUE(waitUntil([&] { return charon.holds().empty() && routes->nothingOf(kIkev2RouteMark); }));
    EXPECT_EQ(failures.size(), 1U) << "told again";
    EXPECT_EQ(charon.holds(), std::vector<std::string>{});
}

// Connecting again counts only the time in which the network has a way to the server: without one
// (a Wi-Fi gap, a machine that slept) the attempt waits; once there is one again, it ends at its
// limit, told with why (the server did not answer) before the status says so.
TEST_F(Ikev2ProfileServiceTest, ConnectingAgainCountsOnlyTheTimeInWhichTheServerCanBeReached)
{
    // The way goes with the uplink's routes (a Wi-Fi gap), or its link loses its carrier (a cable
    // out, the far end of the link down), the routes still there but marked "linkdown".
    const auto carrier = [](FakeRoutes& table, bool on) {
        table.network.links = {{2, QStringLiteral("eth0"), false, false, on}};
        for (RouteEntry& r : table.network.routes) {
            r.linkDown = !on && r.ifindex == 2;
        }
    };
    struct Loss {
        const char* name;
        std::function<void(FakeRoutes&)> lose;
        std::function<void(FakeRoutes&)> regain;
    };
    const Loss losses[] = {
        {"routes gone", loseUplink, giveUplink},
        {"carrier lost", [&](FakeRoutes& t) { carrier(t, false); }, [&](FakeRoutes& t) { carrier(t, true); }},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        common::coroutines::ScopedVirtualClock clock;
        routes = std::make_shared<FakeRoutes>();
        failures.clear();
        events.clear();
        giveUplink(*routes);
        renew();
        constexpr qint64 kLimit = 10000;
        service->setReconnectLimit(kLimit);
        FakeCharon charon(viciPath);
        charon.remoteHost = "192.0.2.9";
        ASSERT_NO_FATAL_FAILURE(connectTo(charon));
        charon.failCommand = "initiate"; // the server does not answer
        charon.sas.clear();
        charon.emitEvent("ike-updown", updown(false));
        ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 4 && clock->pendingTimers() == 2; }));
        // A second at a time, the stand-in charon answering in between.
        const auto pass = [&](qint64 ms) {
            for (qint64 passed = 0; passed < ms && service->status(kUser) == 4; passed += 1000) {
                clock->advanceBy(1000);
                settle();
            }
        };
        pass(kLimit / 2);
        loss.lose(*routes);
        pass(3 * kLimit);
        EXPECT_EQ(service->status(kUser), 4) << "the time without a way to the server counted";
        EXPECT_TRUE(failures.empty());
        loss.regain(*routes);
        pass(kLimit / 2 - 1000);
        EXPECT_EQ(service->status(kUser), 4);
        pass(2000);
        ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 1; }));
        ASSERT_EQ(failures.size(), 1U);
        EXPECT_EQ(causeOf(failures[0]), static_cast<std::int64_t>(ipc::ProfileCauseCode::ServerNotAnswering));
        EXPECT_TRUE(failures[0].localizedDescription.contains(QLatin1String("the server did not answer")))
            << failures[0].localizedDescription.toStdString();
        EXPECT_EQ(events, (std::vector<std::string>{"status 4", "failure", "status 1"}));
        ASSERT_TRUE(waitUntil([&] { return charon.holds().empty(); }));
    }
}

// charon goes away with the connection up: the user hears why before the status says down; a
// stop that was asked for tells none.
TEST_F(Ikev2ProfileServiceTest, ACharonThatGoesAwayIsToldAsTheConnectionsEnd)
{
    renew();
    auto charon = std::make_unique<FakeCharon>(viciPath);
    ASSERT_NO_FATAL_FAILURE(connectTo(*charon));
    charon.reset();
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 1; }));
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].domain, QLatin1String(ipc::kProfileErrorDomain));
    EXPECT_EQ(failures[0].code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed));
    EXPECT_EQ(causeOf(failures[0]), kCharonUnavailable);
    EXPECT_EQ(events, (std::vector<std::string>{"failure", "status 1"}));

    failures.clear();
    charon = std::make_unique<FakeCharon>(viciPath);
    ASSERT_TRUE(start("s").ok);
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 3; }));
    std::optional<ipc::Reply> stopped;
    service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
    ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
    EXPECT_TRUE(failures.empty());
}

// charon authenticates again making the new IKE SA before it breaks the old one: the old one's
// late "down" is none of the tunnel's, which stays up; the one that is up going down is, also after
// it was rekeyed in place (it goes on under a new id).
TEST_F(Ikev2ProfileServiceTest, ALateDownOfAnOlderIkeSaLeavesTheTunnelUp)
{
    renew();
    FakeCharon charon(viciPath);
    ASSERT_NO_FATAL_FAILURE(connectTo(charon));
    const auto withId = [](Section message, const char* id) {
        for (auto& [name, value] : message.entries) {
            if (auto* sa = std::get_if<std::shared_ptr<Section>>(&value); sa && *sa) {
                (*sa)->set("uniqueid", id);
            }
        }
        return message;
    };
    charon.emitEvent("child-updown", withId(updown(true), "2")); // the new SA, up
    const tests::LoggedMessages log;
    charon.emitEvent("ike-updown", withId(updown(false), "1"));
    ASSERT_TRUE(waitUntil([&] { return !log.containing(QStringLiteral("an older IKE SA")).isEmpty(); }))
        << log.all().join(u'\n').toStdString();
    EXPECT_EQ(service->status(kUser), 3);
    Section old;
    old.set("uniqueid", "2");
    Section renewed;
    renewed.set("uniqueid", "3");
    Section rekey;
    rekey.section("old", old).section("new", renewed);
    Section rekeyed;
    rekeyed.section(Ikev2ProfileService::kConnectionName, rekey);
    charon.emitEvent("ike-rekey", rekeyed);
    charon.emitEvent("ike-updown", withId(updown(false), "3"));
    ASSERT_TRUE(waitUntil([&] { return service->status(kUser) == 4; }));
    EXPECT_EQ(statuses, std::vector<std::int64_t>{4});
}

// The servers of the connection stay noted for a later release when charon could not say which of
// them another SA has (nothing was taken out for them), and go once one could.
TEST_F(Ikev2ProfileServiceTest, TheNotedServersStayWhenCharonCouldNotListItsSas)
{
    renew();
    FakeCharon charon(viciPath);
    charon.remoteHost = "192.0.2.9";
    ASSERT_NO_FATAL_FAILURE(connectTo(charon));
    const QString noted = QDir(store.folder()).filePath(QStringLiteral("ikev2-servers.json"));
    ASSERT_TRUE(QFile::exists(noted));
    charon.failCommand = "list-sas";
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        std::optional<ipc::Reply> stopped;
        service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
        ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
        EXPECT_EQ(QFile::exists(noted), !listed);
        if (!listed) {
            QFile file(noted);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().contains("192.0.2.9"));
        }
        charon.failCommand.clear();
    }
}

// What the IKEv2 tunnel could not set reaches the service's observer (the listener tells the user):
// here its IPv6 block, where IPv6 has somewhere to go. The block is put in place also while the
// uplink has no IPv6 yet (it may get some while the tunnel is up), and only for a tunnel that takes
// IPv4's traffic without IPv6's.
TEST_F(Ikev2ProfileServiceTest, TheIpv6BlockFollowsWhatTheTunnelCarriesAndOneThatCannotBeMadeIsTold)
{
    struct Case {
        const char* name;
        QList<QByteArray> carried;
        std::vector<QString> blocked;
    };
    const Case cases[] = {
        {"IPv4 only", {"0.0.0.0/0"}, {"IPv6"}},
        {"both", {"0.0.0.0/0", "::/0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes = std::make_shared<FakeRoutes>(); // no IPv6 at all
        renew();
        FakeCharon charon(viciPath);
        charon.childRemote = c.carried; // no server listed: no hold, only the block
        ASSERT_NO_FATAL_FAILURE(connectTo(charon));
        EXPECT_EQ(heldRoutes(*routes), c.blocked);
        EXPECT_TRUE(shortfalls.empty());
        std::optional<ipc::Reply> stopped;
        service->stop(kUser, [&](ipc::Reply r) { stopped = r; });
        ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
    }

    routes = std::make_shared<FakeRoutes>();
    RouteEntry ipv6;
    ipv6.destination = QHostAddress(QStringLiteral("2001:db8::"));
    ipv6.prefixLength = 32;
    ipv6.ifindex = 2;
    routes->network.routes.push_back(ipv6);
    routes->refuse = true;
    renew();
    FakeCharon charon(viciPath);
    charon.childRemote = {"0.0.0.0/0"};
    ASSERT_NO_FATAL_FAILURE(connectTo(charon));
    EXPECT_EQ(shortfalls, std::vector<NetworkShortfall>{NetworkShortfall::Ipv6NotBlocked});
}

// A responder that narrows its traffic selectors (one network of its own): the tunnel holds nothing,
// the rest of the network is reached as without it, and the server is reached on the network's
// path by the helper's route of its own.
TEST_F(Ikev2ProfileServiceTest, NarrowedSelectorsHoldNothingButTheServersRoute)
{
    giveUplink(*routes);
    renew();
    FakeCharon charon(viciPath);
    charon.remoteHost = "192.0.2.9";
    charon.childRemote = {"10.99.0.0/16"};
    ASSERT_NO_FATAL_FAILURE(connectTo(charon));
    EXPECT_EQ(heldRoutes(*routes), std::vector<QString>{});
    EXPECT_EQ(routes->where(QStringLiteral("203.0.113.5")), "dev 2 via 10.0.0.1");
    EXPECT_EQ(routes->where(QStringLiteral("192.0.2.9")), "dev 2 via 10.0.0.1 (table 16701)");
    EXPECT_TRUE(routes->filters.empty()) << "no filter beside a tunnel that holds nothing";
}

// A helper that was killed left its routes: the next start takes them out at once, also while
// charon does not answer.
TEST_F(Ikev2ProfileServiceTest, AKilledRunsRoutesGoAtTheNextStartAtOnce)
{
    common::coroutines::ScopedVirtualClock clock;
    for (const char* half : {"0.0.0.0", "128.0.0.0", "::", "8000::"}) {
        RouteEntry left;
        left.destination = QHostAddress(QLatin1String(half));
        left.prefixLength = 1;
        left.leadsSomewhere = false;
        left.protocol = kIkev2RouteMark;
        routes->network.routes.push_back(left);
    }
    renew();
    FakeCharon charon(viciPath);
    charon.silent = true;
    service->clearLeftovers();
    EXPECT_TRUE(routes->network.routes.empty());
}

} // namespace
} // namespace tanvex::extension
