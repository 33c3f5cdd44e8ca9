/*
 * Exercises the VICI packet codec and the IKEv2 profile service from end to end, with a scripted
 * charon on a local socket in place of strongSwan. The codec tests stand alone. The service tests
 * share a fixture that builds the service on a temporary store, socket path and certificate bundle
 * and records the status numbers and log lines it reports. A test usually creates the fake charon,
 * saves a profile, starts it, and then compares the exact list of commands charon received.
 * Service and fake talk over a real socket, so results arrive asynchronously and are awaited with
 * waitUntil before they are checked.
 */
#include "extension/Ikev2ProfileService.h"
#include "extension/ViciMessage.h"

#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

namespace tanvex::extension {
namespace {

using tanvex::testing::waitUntil;
namespace ipc = platform::tunnel::ipc;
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
    // The four-byte big-endian prefix counts what follows it and not itself, which is why
    // decodePacket is given the bytes from offset 4 on.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes->constData()), quint32(bytes->size() - 4));
    auto back = vici::decodePacket(bytes->mid(4));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, PacketType::CmdRequest);
    EXPECT_EQ(back->name, "load-conn");
    EXPECT_EQ(back->message.value("version"), QByteArray("2"));
    ASSERT_NE(back->message.sub("local"), nullptr);
    EXPECT_EQ(back->message.sub("local")->value("auth"), QByteArray("eap"));
    // A value of 1000 bytes does not fit a one-byte length, so this also proves that value lengths
    // are written and read with more than one byte.
    EXPECT_EQ(back->message.value("data")->size(), 1000);
}

TEST(ViciMessage, MalformedInputIsRefused)
{
    // Sizes are passed explicitly because a zero byte would end a string measured as a C string;
    // the last case begins with one. That case reads as type 0, name length 9, then just the four
    // bytes of "load".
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
    // Key names carry a one-byte length, so 255 is the longest that can be written. With 256 the
    // encoder has to fail rather than let the length wrap to 0.
    tooLong.set(QByteArray(256, 'k'), "v");
    EXPECT_FALSE(vici::encodePacket(Packet{PacketType::CmdResponse, {}, tooLong}));
}

// Plays charon on a VICI socket: answers every command with success (or the scripted
// failure) and records what it was asked.
class FakeCharon : public QObject {
public:
    explicit FakeCharon(const QString& path)
    {
        // Clears a socket file left at the path, since listen fails when the name is already
        // taken.
        QLocalServer::removeServer(path);
        connect(&server, &QLocalServer::newConnection, this, [this]() {
            // One newConnection signal may stand for several waiting clients, so the queue is
            // drained until it returns null.
            while (auto* s = server.nextPendingConnection()) {
                sockets.push_back(s);
                connect(s, &QLocalSocket::readyRead, this, [this, s]() { onData(s); });
            }
        });
        server.listen(path);
    }
    // Reaches just the sockets that have registered for an event by now. An event sent before
    // registration is lost, so a test has to wait for eventSockets to fill first.
    void emitEvent(const QByteArray& name, const Section& message)
    {
        for (auto* s : eventSockets) {
            s->write(*vici::encodePacket(Packet{PacketType::Event, name, message}));
        }
    }
    std::vector<Packet> commands;
    QByteArray failCommand; // answered with success = no
    std::vector<QLocalSocket*> eventSockets;

private:
    // Reassembles packets from the byte stream: one readyRead may bring part of a packet or
    // several at once. Bytes are kept per socket, so two clients cannot mix their fragments.
    void onData(QLocalSocket* s)
    {
        auto& buffer = buffers[s];
        buffer += s->readAll();
        while (buffer.size() >= 4) {
            const quint32 len = qFromBigEndian<quint32>(buffer.constData());
            // The loop condition guarantees at least four bytes, so the unsigned subtraction
            // cannot wrap. With 10 bytes buffered and a prefix of 12, 6 is less than 12 and the
            // rest is awaited.
            if (quint32(buffer.size()) - 4 < len) {
                return;
            }
            auto p = vici::decodePacket(buffer.mid(4, len));
            // Removed before the result is looked at, so the next pass starts at the following
            // length prefix.
            buffer.remove(0, 4 + len);
            if (!p) {
                s->abort();
                return;
            }
            if (p->type == PacketType::EventRegister) {
                // A client may register for several event names over one socket; listing it once
                // keeps emitEvent from sending it the same event twice.
                if (std::find(eventSockets.begin(), eventSockets.end(), s) == eventSockets.end()) {
                    eventSockets.push_back(s);
                }
                s->write(*vici::encodePacket(Packet{PacketType::EventConfirm, {}, {}}));
                // Registrations are confirmed but not recorded, so the command lists the tests
                // compare hold real commands alone.
                continue;
            }
            // Recorded before the answer is chosen, so a command scripted to fail still shows up
            // in the list.
            commands.push_back(*p);
            Section answer;
            if (p->name == failCommand) {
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

// A test authority and the SHA-1 of its subjectPublicKeyInfo; a certificate that is no authority.
const QByteArray kAuthority = "-----BEGIN CERTIFICATE-----\n"
                              "MIIBmDCCAT+gAwIBAgIUYWnNVOItL8F0T539AFbWMyKvY2EwCgYIKoZIzj0EAwIw\n"
                              "GTEXMBUGA1UEAwwOVGFudmV4IFVuaXQgQ0EwIBcNMjYxMjI4MDA1MjEwWhgPMjEy\n"
                              "NjEyMDQwMDUyMTBaMBkxFzAVBgNVBAMMDlRhbnZleCBVbml0IENBMFkwEwYHKoZI\n"
                              "zj0CAQYIKoZIzj0DAQcDQgAE1yAJn+hBZGGvqot50ZPGiA2RrNdVP3EG1KSzFtKI\n"
                              "OZ36Y/z6RVSjDZy79L4PNuwR2+YeWGJqJLilTys5k8mLvqNjMGEwHQYDVR0OBBYE\n"
                              "FJS24eFhQ37Giu/95Rf2Z7l0KnGLMB8GA1UdIwQYMBaAFJS24eFhQ37Giu/95Rf2\n"
                              "Z7l0KnGLMA8GA1UdEwEB/wQFMAMBAf8wDgYDVR0PAQH/BAQDAgIEMAoGCCqGSM49\n"
                              "BAMCA0cAMEQCIF/lD5ieBHjeBDbKsmVwMNq+Q4kYPcDnK2P4CvcMfBSXAiAvAlME\n"
                              "j4hCmGMOdFOWjeIhKn5Rt4ybvUd99KbvBbPwHg==\n"
                              "-----END CERTIFICATE-----";
const QByteArray kAuthorityKeyId = "c930f39d8f9a6f5a9b562991b252fcfd74e414aa";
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

// A profile the service accepts. The record is filled by position, so the order of the values
// matters: "vpn.example" is later expected as the remote id and "alice" as the EAP identity.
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
    // The paths and the store below are initialised from this directory, so it must stay declared
    // ahead of them. Members are destroyed in reverse, so the service goes before the store and
    // the directory it was built on.
    QTemporaryDir dir;
    QString viciPath = dir.filePath(QStringLiteral("charon.vici"));
    QString bundlePath = dir.filePath(QStringLiteral("ca-bundle.crt"));
    TunnelProfileStore store{dir.filePath(QStringLiteral("state"))};
    std::unique_ptr<Ikev2ProfileService> service;
    std::vector<std::int64_t> statuses;
    std::vector<QString> logs;

    void SetUp() override
    {
        ASSERT_TRUE(store.prepare());
        // The leaf stands before the authority and plain text before both, so a start succeeds
        // only if the service skips text and picks out the authority by its content, not its
        // position.
        writeBundle("# the test authority, with a certificate that is none beside it\n" + kLeaf + "\n" + kAuthority +
                    "\n");
        service = std::make_unique<Ikev2ProfileService>(store, viciPath, bundlePath);
        service->setObserver(
            {[this](std::int64_t s) { statuses.push_back(s); }, [this](const QString& l) { logs.push_back(l); }});
    }

    void writeBundle(const QByteArray& content)
    {
        QFile bundle(bundlePath);
        ASSERT_TRUE(bundle.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bundle.write(content);
    }

    // Turns the callback into a return value by waiting for it. On a timeout the test is marked
    // failed and a default Reply is returned. EXPECT is used because the fatal ASSERT macros
    // cannot appear in a function that returns a value.
    ipc::Reply start(const QByteArray& secret)
    {
        std::optional<ipc::Reply> reply;
        service->start(secret, [&](ipc::Reply r) { reply = r; });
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
};

TEST_F(Ikev2ProfileServiceTest, SaveChecksTheProfile)
{
    ipc::VpnProfileRecord plain;
    // Claims a protocol but leaves the ikev2 record unset, which is what makes the save fail.
    plain.hasProtocol = true;
    auto r = service->save(plain);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationInvalid));
    EXPECT_EQ(service->status(), 0);
    EXPECT_TRUE(service->save(goodProfile()).ok);
    EXPECT_EQ(service->status(), 1);
    // A single entry shows that the refused save reported no status change; the 1 comes from the
    // accepted one.
    EXPECT_EQ(statuses, std::vector<std::int64_t>{1});
    EXPECT_EQ(service->load().profile, goodProfile());
}

TEST_F(Ikev2ProfileServiceTest, WithoutStrongSwanTheStartFailsClearly)
{
    ASSERT_TRUE(service->save(goodProfile()).ok);
    // No fake charon is created here, so nothing exists at the socket path.
    const auto r = start("secret");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed));
    EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String("strongSwan")))
        << r.error->localizedDescription.toStdString();
    EXPECT_EQ(service->status(), 1);
}

TEST_F(Ikev2ProfileServiceTest, AStaleSocketOfAStoppedCharonIsAClearStartError)
{
    {
        FakeCharon gone(viciPath); // leaves its socket file behind, like a charon that died
    }
    // Puts an ordinary file at the path, so that the name exists but nobody listens. The service
    // must report this as charon being unavailable too.
    QFile stale(viciPath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly)) << "a file where the socket was";
    stale.close();
    ASSERT_TRUE(service->save(goodProfile()).ok);
    const auto r = start("s");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed));
    EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String("strongSwan (charon) is not available")))
        << r.error->localizedDescription.toStdString();
    EXPECT_EQ(service->status(), 1);
}

TEST_F(Ikev2ProfileServiceTest, ADisabledOrMissingProfileIsNotStarted)
{
    // Nothing has been saved yet, so the missing profile is reported as invalid, which differs
    // from the disabled case below.
    EXPECT_EQ(start("s").error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationInvalid));
    auto disabled = goodProfile();
    disabled.enabled = false;
    // Saving does not look at the enabled flag; it is the start that refuses the profile.
    ASSERT_TRUE(service->save(disabled).ok);
    EXPECT_EQ(start("s").error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationDisabled));
}

TEST_F(Ikev2ProfileServiceTest, StartHandsConnectionAndSecretToCharonThenStopUnloadsThem)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(goodProfile()).ok);
    // Drops the 1 reported by the save, so the list below holds just the changes caused by start
    // and stop.
    statuses.clear();
    ASSERT_TRUE(start("eap secret").ok);
    // The start is answered once charon has accepted the connection, while the initiation may
    // still be running, so status 3 has to be awaited separately.
    ASSERT_TRUE(waitUntil([&] { return service->status() == 3; }));
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{2, 3}));
    ASSERT_EQ(commandNames(charon),
              (std::vector<QByteArray>{"load-authority", "load-shared", "load-conn", "initiate"}));
    // The number counts accepted authorities, not certificates in the bundle: the leaf comes first
    // in the file, yet the authority gets 0.
    const auto* authority = charon.commands[0].message.sub("tanvex-ikev2-ca-0");
    ASSERT_NE(authority, nullptr) << "one authority: the certificate that is none is left out";
    EXPECT_EQ(authority->value("cacert"), kAuthority);
    const auto& shared = charon.commands[1].message;
    EXPECT_EQ(shared.value("type"), QByteArray("EAP"));
    EXPECT_EQ(shared.value("data"), QByteArray("eap secret"));
    const auto* conn = charon.commands[2].message.sub(Ikev2ProfileService::kConnectionName);
    ASSERT_NE(conn, nullptr);
    ASSERT_NE(conn->sub("remote"), nullptr);
    EXPECT_EQ(conn->sub("remote")->value("id"), QByteArray("vpn.example"));
    EXPECT_EQ(conn->sub("remote")->value("ca_id"), "keyid:#" + kAuthorityKeyId) << "bound to our authority";
    EXPECT_EQ(conn->sub("local")->value("eap_id"), QByteArray("alice"));

    std::optional<ipc::Reply> stopped;
    service->stop([&](ipc::Reply r) { stopped = r; });
    ASSERT_TRUE(waitUntil([&] { return stopped.has_value(); }));
    EXPECT_EQ(service->status(), 1);
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{2, 3, 5, 1}));
    // The stop is answered after the whole clean-up, so all eight commands can be compared without
    // another wait. The secret is unloaded ahead of the connection and the authority.
    EXPECT_EQ(commandNames(charon),
              (std::vector<QByteArray>{"load-authority", "load-shared", "load-conn", "initiate", "terminate",
                                       "unload-shared", "unload-conn", "unload-authority"}));
    EXPECT_EQ(charon.commands.back().message.value("name"), QByteArray("tanvex-ikev2-ca-0"));
}

TEST_F(Ikev2ProfileServiceTest, AFailedInitiationEndsIdleWithALogLineAndLeavesNothingInCharon)
{
    FakeCharon charon(viciPath);
    charon.failCommand = "initiate";
    ASSERT_TRUE(service->save(goodProfile()).ok);
    ASSERT_TRUE(start("s").ok) << "charon took the connection";
    // Status 1 is also the idle value from before the start, so the log line is needed to tell
    // that the failure has been handled.
    ASSERT_TRUE(waitUntil([&] { return !logs.empty() && service->status() == 1; }));
    EXPECT_TRUE(logs[0].contains(QLatin1String("peer not responding")));
    EXPECT_EQ(commandNames(charon),
              (std::vector<QByteArray>{"load-authority", "load-shared", "load-conn", "initiate", "terminate",
                                       "unload-shared", "unload-conn", "unload-authority"}));
}

TEST_F(Ikev2ProfileServiceTest, ARefusedConnectionTakesTheSecretBackBeforeTheStartIsAnswered)
{
    FakeCharon charon(viciPath);
    charon.failCommand = "load-conn";
    ASSERT_TRUE(service->save(goodProfile()).ok);
    const auto r = start("s");
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String("charon refused the IKEv2 connection")))
        << r.error->localizedDescription.toStdString();
    // No initiate follows the refusal, yet the full clean-up runs. The list is compared right
    // after start returns, which proves the clean-up was finished before the answer.
    EXPECT_EQ(commandNames(charon), (std::vector<QByteArray>{"load-authority", "load-shared", "load-conn", "terminate",
                                                             "unload-shared", "unload-conn", "unload-authority"}));
    EXPECT_EQ(service->status(), 1);
}

TEST_F(Ikev2ProfileServiceTest, ATunnelThatGoesDownIsSeenThroughCharonsEventsAndUnloaded)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(goodProfile()).ok);
    ASSERT_TRUE(start("s").ok);
    // Status 3 alone is not enough: the service must also have registered for events, or the one
    // emitted below would reach no socket.
    ASSERT_TRUE(waitUntil([&] { return service->status() == 3 && charon.eventSockets.size() == 1; }));
    Section sa;
    sa.set("state", "DELETING");
    Section down;
    // The event names the connection as a section, with its state inside; that is how the service
    // recognises its own tunnel.
    down.section(Ikev2ProfileService::kConnectionName, sa);
    charon.emitEvent("ike-updown", down);
    // Nobody called stop here, so the return to 1 and the clean-up come from the event alone.
    ASSERT_TRUE(waitUntil([&] { return service->status() == 1; }));
    EXPECT_EQ(commandNames(charon),
              (std::vector<QByteArray>{"load-authority", "load-shared", "load-conn", "initiate", "terminate",
                                       "unload-shared", "unload-conn", "unload-authority"}));
}

TEST_F(Ikev2ProfileServiceTest, AStartDuringTheCleanUpOfTheLastConnectionWaitsForIt)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(goodProfile()).ok);
    ASSERT_TRUE(start("first").ok);
    ASSERT_TRUE(waitUntil([&] { return service->status() == 3; }));
    std::optional<ipc::Reply> stopped;
    service->stop([&](ipc::Reply r) { stopped = r; });
    // Issued without waiting for the stop, so the second start arrives while the first connection
    // is still being taken down.
    const auto again = start("second");
    ASSERT_TRUE(again.ok);
    ASSERT_TRUE(stopped.has_value()) << "the stop was answered first";
    // Twelve is the eight commands of the first connection with its clean-up plus the four of the
    // second start.
    ASSERT_TRUE(waitUntil([&] { return service->status() == 3 && charon.commands.size() == 12; }));
    EXPECT_EQ(commandNames(charon),
              (std::vector<QByteArray>{"load-authority", "load-shared", "load-conn", "initiate", "terminate",
                                       "unload-shared", "unload-conn", "unload-authority", "load-authority",
                                       "load-shared", "load-conn", "initiate"}));
    // Indexes 0 to 7 belong to the first run and 8 is the second load-authority, so 9 is the
    // second load-shared and must carry the new secret.
    EXPECT_EQ(charon.commands[9].message.value("data"), QByteArray("second"));
}

TEST_F(Ikev2ProfileServiceTest, AnIdentityThatNamesNoServerIsRefusedAtSaveAndAtStart)
{
    FakeCharon charon(viciPath);
    // Empty or blank text, wildcards and unspecified addresses would match any server or none in
    // particular, so each must be refused.
    for (const char* identity : {"", "  ", "%any", "%any6", "*", "*.example", "0.0.0.0", "::"}) {
        SCOPED_TRACE(identity);
        auto profile = goodProfile();
        profile.ikev2->remoteIdentifier = QString::fromLatin1(identity);
        const auto r = service->save(profile);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationInvalid));
        EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String("must be the server's host name")))
            << r.error->localizedDescription.toStdString();
    }
    EXPECT_EQ(service->status(), 0) << "nothing was stored";

    // A profile stored before identities were checked is not started either.
    auto stored = goodProfile();
    stored.ikev2->remoteIdentifier = QStringLiteral("%any");
    // Writes straight to the store and so bypasses the check in the service's save; the start has
    // to check the identity again by itself.
    ASSERT_TRUE(store.saveIkev2Profile(stored));
    const auto r = start("s");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConfigurationInvalid));
    EXPECT_TRUE(charon.commands.empty()) << "nothing reached charon";
}

TEST_F(Ikev2ProfileServiceTest, WithoutAnAuthorityTheStartIsRefusedAndNothingReachesCharon)
{
    FakeCharon charon(viciPath);
    ASSERT_TRUE(service->save(goodProfile()).ok);
    struct Case {
        const char* name;
        // An empty optional and an empty byte array are different cases: the first leaves no file
        // at all, the second writes a file without content.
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
        // Removes the good bundle written by SetUp and whatever the previous case left. The
        // service was built while the good bundle existed, so these refusals also show that the
        // bundle is read at each start.
        QFile::remove(bundlePath);
        if (c.bundle) {
            writeBundle(*c.bundle);
        }
        const auto r = start("s");
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error->code, static_cast<std::int64_t>(ipc::ProfileErrorCode::ConnectionFailed));
        EXPECT_TRUE(r.error->localizedDescription.contains(QLatin1String(c.says)))
            << r.error->localizedDescription.toStdString();
        EXPECT_EQ(service->status(), 1);
    }
    EXPECT_TRUE(charon.commands.empty());
}

} // namespace
} // namespace tanvex::extension
