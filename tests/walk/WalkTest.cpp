// The user's whole path through the real program: the `Tanvex` executable in a throw-away
// profile, offscreen, against the local fake service, with the packet-tunnel helper and openvpn
// servers in network namespaces. The walk itself runs inside the program (WalkDriver.cpp, loaded
// with LD_PRELOAD) and only clicks and types; this test sets the stage, starts the program again
// and again in the same profile and reads what the walk, the service and the profile's files say.
#include "tests/support/TestOutput.h"
#include "tests/walk/KnownWarnings.h"
#include "tests/support/tunnel_testbed/Ikev2Testbed.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace tanvex::walk {
namespace {

using testing::kRealTimeLimitMs;
using testing::waitUntil;

// One walk of the program, its start included: the bound of the whole phase.
constexpr int kPhaseLimitMs = 700000;
constexpr int kSubnet = 241;
// The OpenVPN servers listen behind the uplink's gateway (the routed bed's server address), which
// the service's list points at; the IKEv2 responder answers on the link, 10.<kSubnet>.0.1.
const QString kOpenVpnServerAddress = QStringLiteral("10.%1.0.1").arg(kSubnet + 3);
const QString kIkev2ServerAddress = QStringLiteral("10.%1.0.1").arg(kSubnet);

const QString kEmail = QStringLiteral("walker@tanvex.test");
const QString kPassword = QStringLiteral("walk-pass-7261");

QString binaryDir()
{
    return qEnvironmentVariable("TANVEX_BINARY_DIR");
}

class WalkTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        testing::stopProcessGroup(m_sender);
        m_outside.stop();
        testing::stopProcess(m_service);
    }

    // The IKEv2 responder the service's list points its IKEv2 servers at (started for the phase
    // that uses it, before which no charon answers and those servers are not reached).
    void describeResponder()
    {
        ASSERT_TRUE(m_profile.isValid());
        QJsonObject responder;
        responder.insert(QStringLiteral("server_address"), kIkev2ServerAddress);
        responder.insert(QStringLiteral("server_name"), m_ikev2.serverName());
        responder.insert(QStringLiteral("vici"), m_ikev2.responderVici());
        ASSERT_TRUE(testing::writeFile(m_profile.filePath(QStringLiteral("responder.json")),
                                       QJsonDocument(responder).toJson()));
    }

    void startService()
    {
        ASSERT_TRUE(m_profile.isValid());
        ASSERT_NO_FATAL_FAILURE(describeResponder());
        const QString dir = m_profile.filePath(QStringLiteral("service"));
        m_service.setProgram(qEnvironmentVariable("TANVEX_PYTHON", QStringLiteral("/usr/bin/python3")));
        m_service.setArguments(
            {qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/tools/fake_service/fake_service.py"),
             QStringLiteral("--profile"), dir, QStringLiteral("--servers"), QStringLiteral("42"),
             QStringLiteral("--server-address"), kOpenVpnServerAddress,
             // Nothing newer than the program: no update offer over the path.
             QStringLiteral("--update-version"), QStringLiteral("0.0.1"),
             // Signed out on the first start: the user signs in through the form.
             QStringLiteral("--no-auto-registration"), QStringLiteral("--account"),
             kEmail + QLatin1Char(':') + kPassword, QStringLiteral("--ikev2-responder"),
             m_profile.filePath(QStringLiteral("responder.json"))});
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_service.setStandardOutputFile(QProcess::nullDevice());
        m_service.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_service.start();
        ASSERT_TRUE(m_service.waitForStarted(kRealTimeLimitMs));
        const QString ready = dir + QStringLiteral("/service.json");
        ASSERT_TRUE(waitUntil([&] {
            if (m_service.state() == QProcess::NotRunning) {
                return true;
            }
            QFile file(ready);
            if (!file.open(QIODevice::ReadOnly)) {
                // Not there yet: look again on the next turn of the loop.
                QTimer::singleShot(50, [] {});
                return false;
            }
            m_description = QJsonDocument::fromJson(file.readAll()).object();
            if (!m_description.contains(QStringLiteral("control_url"))) {
                QTimer::singleShot(50, [] {});
                return false;
            }
            return true;
        })) << "the fake service did not start";
        ASSERT_TRUE(m_description.contains(QStringLiteral("control_url")));
        m_serviceJson = ready;
    }

    QJsonDocument control(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        QNetworkRequest request(QUrl(m_description.value(QStringLiteral("control_url")).toString() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        waitUntil([&] { return reply->isFinished(); });
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        reply->deleteLater();
        return doc;
    }

    QJsonObject account(const QString& email)
    {
        for (const QJsonValue& a :
             control("GET", QStringLiteral("/state")).object().value(QStringLiteral("accounts")).toArray()) {
            if (a.toObject().value(QStringLiteral("email")).toString() == email) {
                return a.toObject();
            }
        }
        return {};
    }

    QProcessEnvironment profileEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_profile.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_profile.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_profile.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_profile.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("TMPDIR"), m_profile.filePath(QStringLiteral("tmp")));
        // No session bus: the profile's secrets stay in its own keychain file.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Every message with its type and category, so that the output tells a warning.
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QString::fromLatin1(kMessagePattern));
        return env;
    }

    void writeProfile()
    {
        for (const char* d : {"home", "config", "data", "cache", "runtime", "tmp"}) {
            ASSERT_TRUE(QDir().mkpath(m_profile.filePath(QLatin1String(d))));
        }
        QFile::setPermissions(m_profile.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess writer;
        writer.setProcessEnvironment(profileEnvironment());
        writer.setProcessChannelMode(QProcess::MergedChannels);
        writer.start(binaryDir() + QStringLiteral("/tools/run_profile/tanvex_run_profile"), {m_serviceJson});
        ASSERT_TRUE(writer.waitForFinished(kRealTimeLimitMs)) << "the profile writer did not finish";
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAll().toStdString();
        const QSettings settings(settingsPath(), QSettings::IniFormat);
        ASSERT_TRUE(settings.contains(QStringLiteral("bundleResourcesDir"))) << "not the program's settings file";
        ASSERT_FALSE(settings.value(QStringLiteral("ShowWebsitesAfterSuccessfulConnectionKey")).toBool());
    }

    QString settingsPath() const { return m_profile.filePath(QStringLiteral("config/Tanvex/Tanvex.conf")); }

    // Runs the program once with the walk in it; its output (stdout and stderr) is returned.
    QByteArray runProgram(const QString& phase, const testing::TunnelTestbed& bed, int sinceSeq = 0)
    {
        QProcessEnvironment env = profileEnvironment();
        env.insert(QStringLiteral("TANVEX_WALK_SINCE"), QString::number(sinceSeq));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TANVEX_WALK_DRIVER_PATH));
        env.insert(QStringLiteral("TANVEX_WALK_PHASE"), phase);
        env.insert(QStringLiteral("TANVEX_WALK_OUT"), m_out);
        env.insert(QStringLiteral("TANVEX_WALK_CONTROL"),
                   m_description.value(QStringLiteral("control_url")).toString());
        env.insert(QStringLiteral("TANVEX_WALK_EMAIL"), kEmail);
        env.insert(QStringLiteral("TANVEX_WALK_PASSWORD"), kPassword);
        env.insert(QStringLiteral("TANVEX_WALK_NETNS"), bed.clientNamespace());
        // The server ends of the UDP and the TCP tunnel, and the address behind the IKEv2 responder.
        env.insert(QStringLiteral("TANVEX_WALK_PING"),
                   QStringLiteral("10.%1.0.1 10.%2.0.1").arg(kSubnet + 1).arg(kSubnet + 2));
        env.insert(QStringLiteral("TANVEX_WALK_PING_IKEV2"), m_ikev2.addressBehindResponder());
        // Where the walk asks for a server to be restarted ("openvpn" or "ikev2", one a line), for
        // the client's address to move ("move"), for the network to hand out a route ("push") and
        // what went outside the tunnel since ("outside").
        env.insert(QStringLiteral("TANVEX_WALK_RESTART"), m_restarts.fullServerName());
        // The program talks to the helper through a link the walk can take away (no helper running).
        const QString link = m_profile.filePath(QStringLiteral("helper.sock"));
        if (!QFileInfo(link).isSymLink()) {
            EXPECT_TRUE(QFile::link(bed.socketPath(), link));
        }
        env.insert(QStringLiteral("TANVEX_HELPER_SOCKET"), link);
        env.insert(QStringLiteral("TANVEX_WALK_HELPER_LINK"), link);
        // The helper itself, which the walk stops and resumes (SIGSTOP, SIGCONT) as a hung one.
        env.insert(QStringLiteral("TANVEX_WALK_HELPER_PID"), QString::number(bed.helperProcessId()));
        env.insert(QStringLiteral("TANVEX_WALK_SERVER_CHECK"), bed.path("check.sh"));
        // The service's https domains present certificates of its test authority.
        env.insert(QStringLiteral("TANVEX_EXTRA_CA_FILE"), m_description.value(QStringLiteral("ca_file")).toString());
        // The help window's web engine frees some objects with a sized delete of another type, and
        // keeps some for the life of the process, which the sanitizers would report (as in the
        // help window's own tests).
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("new_delete_type_mismatch=0"));
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral(
                       "suppressions=%1/tests/support/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0")
                       .arg(qEnvironmentVariable("TANVEX_SOURCE_DIR")));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        QByteArray output;
        QObject::connect(&program, &QProcess::readyRead, [&] { output += program.readAll(); });
        program.start(binaryDir() + QStringLiteral("/shell/Tanvex"));
        if (!program.waitForStarted(kRealTimeLimitMs)) {
            ADD_FAILURE() << "the program did not start";
            return output;
        }
        const bool ended = waitUntil([&] { return program.state() == QProcess::NotRunning; }, kPhaseLimitMs);
        if (!ended) {
            ADD_FAILURE() << "the program did not end after the walk (" << phase.toStdString() << ")";
            testing::stopProcess(program);
        }
        output += program.readAll();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("walk: WALK PASSED")) << output.toStdString();
        EXPECT_FALSE(output.contains("ERROR: AddressSanitizer")) << output.toStdString();
        const QStringList warned = warnings(output, phase);
        EXPECT_TRUE(warned.isEmpty()) << "the program warned (" << phase.toStdString() << "):\n"
                                      << warned.join(QLatin1Char('\n')).toStdString();
        if (phase == QLatin1StringView(walk::kSecondStartPhase)) {
            // The list the service sent there does not decipher: the program says so.
            for (const walk::KnownWarning& told : walk::kSecondStartWarnings) {
                EXPECT_TRUE(output.contains(QByteArray("warning ") + told.category + ": " + told.start))
                    << "the second start did not tell: " << told.start;
            }
        }
        return output;
    }

    // The warnings the program printed over the whole run, its end included: every warning,
    // critical message and fatal error in any category (the message pattern starts each with its
    // type and category), but the known outside ones and those the phase brings about. The walk's
    // own lines are not the program's.
    static QStringList warnings(const QByteArray& output, const QString& phase)
    {
        static const QRegularExpression message(QStringLiteral(R"re(^(warning|critical|fatal) (\S+): (.*)$)re"));
        QStringList found;
        for (const QByteArray& line : output.split('\n')) {
            const QString text = QString::fromUtf8(line);
            const QRegularExpressionMatch m = message.match(text);
            if (m.hasMatch() && !walk::isExpectedWarning(phase, m.capturedView(2), m.capturedView(3))) {
                found.append(text);
            }
        }
        return found;
    }

    // Every file the program wrote in the profile, but the keychain stand-in's own file.
    QStringList writtenFiles() const
    {
        QStringList files;
        for (const char* d : {"home", "config", "data", "cache", "tmp"}) {
            QDirIterator it(m_profile.filePath(QLatin1String(d)), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (!path.endsWith(QStringLiteral("/keychain.json"))) {
                    files.append(path);
                }
            }
        }
        return files;
    }

    void signUpAfterASignOutThenStartAgain(const testing::TunnelTestbed& bed, QByteArray& output)
    {
        // The service's list deciphers again.
        control("POST", QStringLiteral("/settings"), R"({"server_list_cipher": "normal"})");
        output += runProgram(QLatin1String(walk::kSignUpPhase), bed);
        const QJsonObject created = account(QLatin1String(walk::kSignUpEmail));
        ASSERT_FALSE(created.isEmpty()) << "the service has no account for the new address";
        EXPECT_FALSE(created.value(QStringLiteral("temp_password")).toBool());
        EXPECT_TRUE(profileFiles(QStringLiteral("logged_out.flag")).isEmpty())
            << "the sign-up left the sign-out marker";
        output += runProgram(QLatin1String(walk::kAfterSignUpPhase), bed);
        EXPECT_TRUE(profileFiles(QStringLiteral("logged_out.flag")).isEmpty());
    }

    // The files named `name` anywhere in the profile.
    QStringList profileFiles(const QString& name) const
    {
        QStringList found;
        QDirIterator it(m_profile.path(), {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            found.append(it.next());
        }
        return found;
    }

    // How many requests of `method` ("autoreg", "auth") the service has seen.
    int requests(const char* method)
    {
        return static_cast<int>(
            control("GET", QStringLiteral("/requests?path=/rest/auth_v2/%1").arg(QLatin1String(method)))
                .array()
                .size());
    }

    // Restarts a server the walk names on the line it sends, and answers "restarted" once it is up
    // again (the walk waits for the answer meanwhile). "move" moves the client's address onto
    // another network of the uplink, with another gateway, while a sender in the client's namespace
    // keeps sending to a host beyond the uplink, and answers "moved"; "outside" then answers
    // "outside <count>", the sender's packets that arrived at the uplink's far end outside the
    // tunnel since just before the move. "push" has the network hand out a route to the host
    // beyond the uplink (a /24 through the uplink's gateway, as a DHCP server's classless static
    // route) while the sender keeps sending, and answers "pushed"; "outside" then counts from there.
    void serveRestarts(testing::TunnelTestbed& bed)
    {
        QLocalServer::removeServer(m_profile.filePath(QStringLiteral("restart.sock")));
        ASSERT_TRUE(m_restarts.listen(m_profile.filePath(QStringLiteral("restart.sock"))))
            << m_restarts.errorString().toStdString();
        QObject::connect(&m_restarts, &QLocalServer::newConnection, [this, &bed] {
            while (QLocalSocket* asking = m_restarts.nextPendingConnection()) {
                QObject::connect(asking, &QLocalSocket::disconnected, asking, &QObject::deleteLater);
                QObject::connect(asking, &QLocalSocket::readyRead, [this, &bed, asking] {
                    while (asking->canReadLine()) {
                        const QByteArray which = asking->readLine().trimmed();
                        if (which == "move") {
                            asking->write(moveTheClientsAddress(bed) ? "moved\n" : "not moved\n");
                            continue;
                        }
                        if (which == "push") {
                            asking->write(handOutARoute(bed) ? "pushed\n" : "not pushed\n");
                            continue;
                        }
                        if (which == "outside") {
                            asking->write("outside " + QByteArray::number(packetsOutsideSinceTheMove(bed)) + '\n');
                            continue;
                        }
                        bool restarted = false;
                        if (which == "openvpn") {
                            bed.stopServer();
                            bed.startServerAgain();
                            restarted = !HasFatalFailure();
                        } else if (which == "ikev2") {
                            m_ikev2.stopResponder();
                            m_ikev2.startResponderAgain();
                            restarted = !HasFatalFailure();
                        }
                        asking->write(restarted ? "restarted\n" : "not restarted\n");
                    }
                });
            }
        });
    }

    // The interface the client's namespace sends packets for `address` out of.
    static QString clientRouteTo(const testing::TunnelTestbed& bed, const QString& address)
    {
        static const QRegularExpression device(QStringLiteral(R"re(\bdev (\S+))re"));
        const testing::RunResult route = bed.runInClient({"ip", "route", "get", address});
        return device.match(route.output).captured(1);
    }

    // Connected over OpenVPN, whose tunnel takes the default route: the watch at the uplink's far
    // end starts, then the sender, and the client's address moves onto another subnet in one go
    // (the address and its default route at once, as a network manager sends them). False (with
    // a failure) when the stage is not as it should be.
    bool moveTheClientsAddress(testing::TunnelTestbed& bed)
    {
        const QString farHost = testing::TunnelTestbed::farHost();
        const QString before = clientRouteTo(bed, farHost);
        EXPECT_TRUE(before.startsWith(QLatin1String("tun")))
            << "the host beyond the uplink is reached through \"" << before.toStdString() << "\", not the tunnel";
        if (!m_watching) {
            m_outside.start(bed.serverNamespace(), {bed.serverAddress()});
            if (HasFatalFailure()) {
                return false;
            }
            m_watching = true;
        }
        if (!startSending(bed)) {
            return false;
        }
        bed.moveClientAddress(1, 2);
        m_gateway = QStringLiteral("10.%1.1.1").arg(kSubnet);
        return !HasFailure();
    }

    // The watch marks where it is and the sender starts; its packets go through the tunnel.
    bool startSending(const testing::TunnelTestbed& bed)
    {
        const QString farHost = testing::TunnelTestbed::farHost();
        m_movedMark = m_outside.mark();
        testing::stopProcessGroup(m_sender);
        testing::startShellCommand(m_sender, bed.clientNamespace(),
                                   QStringLiteral("exec ping -n -i 0.05 -W 1 %1").arg(farHost),
                                   m_profile.filePath(QStringLiteral("sender.log")));
        if (HasFatalFailure()) {
            return false;
        }
        // The sender is under way, its packets through the tunnel.
        EXPECT_EQ(bed.runInClient({"ping", "-c", "1", "-W", "2", farHost}).code, 0)
            << "the host beyond the uplink does not answer through the tunnel";
        return !HasFailure();
    }

    // Connected over OpenVPN after the move: the network hands out a route to the host beyond the
    // uplink through its gateway, while the sender sends there.
    bool handOutARoute(const testing::TunnelTestbed& bed)
    {
        if (!m_watching || m_gateway.isEmpty()) {
            ADD_FAILURE() << "a route handed out before the move";
            return false;
        }
        if (!startSending(bed)) {
            return false;
        }
        const testing::RunResult added =
            bed.runInClient({"ip", "route", "add", "203.0.113.0/24", "via", m_gateway, "proto", "dhcp"});
        EXPECT_EQ(added.code, 0) << added.output.toStdString();
        m_handedOut = added.code == 0;
        m_answersAtHandOut = senderAnswers();
        return !HasFailure();
    }

    // How many of the sender's packets were answered so far (through the tunnel or not).
    int senderAnswers() const
    {
        QFile log(m_profile.filePath(QStringLiteral("sender.log")));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count(" bytes from ")) : 0;
    }

    // The sender's packets to the host beyond the uplink that went outside the tunnel since the
    // move or the route handed out (-1 when nothing moved); the sender stops, and a route handed
    // out goes again. The tunnel, connected again, takes the default route again.
    int packetsOutsideSinceTheMove(const testing::TunnelTestbed& bed)
    {
        if (m_movedMark < 0) {
            ADD_FAILURE() << "asked for what went outside before any move";
            return -1;
        }
        EXPECT_EQ(m_sender.state(), QProcess::Running) << "the sender stopped sending";
        if (m_handedOut) {
            // The sender's packets have met the route the network handed out for a second.
            EXPECT_TRUE(testing::soon([&] { return senderAnswers() >= m_answersAtHandOut + 20; }))
                << "the sender's packets are not answered";
        }
        testing::stopProcessGroup(m_sender);
        // The gateway's answer stays on the link: once the watch saw it, it saw all that went
        // outside before.
        const qsizetype synced = m_outside.mark();
        EXPECT_EQ(bed.runInClient({"ping", "-c", "1", "-W", "2", m_gateway}).code, 0);
        EXPECT_TRUE(m_outside.waitFor(synced, " -> " + m_gateway.toLatin1() + ' '))
            << "the watch at the uplink's far end does not see the gateway's ping";
        const QString after = clientRouteTo(bed, testing::TunnelTestbed::farHost());
        EXPECT_TRUE(after.startsWith(QLatin1String("tun")))
            << "connected again, the host beyond the uplink is reached through \"" << after.toStdString()
            << "\", not the tunnel";
        const QList<QByteArray> outside =
            m_outside.since(m_movedMark, " -> " + testing::TunnelTestbed::farHost().toLatin1() + ' ');
        EXPECT_TRUE(outside.isEmpty()) << "packets went around the tunnel:\n" << outside.join('\n').toStdString();
        if (std::exchange(m_handedOut, false)) {
            EXPECT_EQ(bed.runInClient({"ip", "route", "del", "203.0.113.0/24", "via", m_gateway}).code, 0);
        }
        return static_cast<int>(outside.size());
    }

    // Once the program has disconnected, a packet to the host beyond the uplink leaves outside the
    // tunnel, and the watch sees it: it would have seen those of the move.
    void expectTheWatchSeesWhatGoesOutside(const testing::TunnelTestbed& bed)
    {
        ASSERT_GE(m_movedMark, 0) << "the address never moved";
        const qsizetype from = m_outside.mark();
        const QString route = clientRouteTo(bed, testing::TunnelTestbed::farHost());
        EXPECT_FALSE(route.startsWith(QLatin1String("tun"))) << "disconnected, the tunnel still takes the traffic";
        EXPECT_EQ(bed.runInClient({"ping", "-c", "1", "-W", "2", testing::TunnelTestbed::farHost()}).code, 0);
        EXPECT_TRUE(m_outside.waitFor(from, " -> " + testing::TunnelTestbed::farHost().toLatin1() + ' '))
            << "the watch at the uplink's far end does not see a packet that left outside the tunnel";
    }

    QTemporaryDir m_profile;
    // The IKEv2 responder in the tunnel bed's namespaces, its pool and the address behind it past
    // the OpenVPN servers' pools and their address; its client-side charon beside the bed's
    // helper, which drives it.
    testing::Ikev2Testbed m_ikev2{{.serverLetter = 'w',
                                   .clientLetter = 'x',
                                   .subnet = kSubnet,
                                   .quickRetransmits = true,
                                   .joinNamespaces = true,
                                   .poolSubnet = kSubnet + 5,
                                   .behindSubnet = kSubnet + 6}};
    QLocalServer m_restarts;
    // What arrives at the uplink's far end outside the tunnel, watched from the first move on, and
    // where it was just before the move; the sender that keeps sending meanwhile.
    testing::OutsideTraffic m_outside;
    bool m_watching = false;
    qsizetype m_movedMark = -1;
    QString m_gateway; // the uplink's gateway once the address moved
    bool m_handedOut = false; // a route the network handed out is in place
    int m_answersAtHandOut = 0; // the sender's packets answered when it was handed out
    QProcess m_sender;
    QString m_out = tests::testOutputPath(QStringLiteral("walk"));
    QProcess m_service;
    QJsonObject m_description;
    QString m_serviceJson;
    QNetworkAccessManager m_network;
};

TEST_F(WalkTest, TheWholePathThroughTheRealWindow)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the walk needs root: the tunnel helper and openvpn run in network namespaces";
    }
    ASSERT_FALSE(QStringLiteral(TANVEX_WALK_DRIVER_PATH).isEmpty());
    QDir(m_out).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(m_out));

    ASSERT_NO_FATAL_FAILURE(startService());
    const QJsonObject walker = account(kEmail);
    ASSERT_FALSE(walker.isEmpty());
    const QJsonObject vpn = m_description.value(QStringLiteral("openvpn")).toObject();
    testing::TunnelTestbed bed(
        {.serverLetter = 'w',
         .clientLetter = 'x',
         .subnet = kSubnet,
         .user = walker.value(QStringLiteral("radius_login")).toString().toUtf8(),
         .password = walker.value(QStringLiteral("radius_password")).toString().toUtf8(),
         .helperPath = binaryDir() + QStringLiteral("/extension/com.corvane.pyrelle.OpenVPN"),
         .material = testing::TunnelTestbed::ServerMaterial{vpn.value(QStringLiteral("ca_cert")).toString(),
                                                            vpn.value(QStringLiteral("server_cert")).toString(),
                                                            vpn.value(QStringLiteral("server_key")).toString(),
                                                            vpn.value(QStringLiteral("tls_crypt_key")).toString()},
         // The tunnel takes the default route, around the uplink's gateway, behind which the
         // servers are: what leaves outside it while it connects again is seen at the far end.
         .serverLines = "push \"redirect-gateway def1\"\n",
         .routed = true,
         .helperArguments = {QStringLiteral("--vici"), m_ikev2.clientVici(), QStringLiteral("--ca-bundle"),
                             m_ikev2.caBundle()}});
    ASSERT_NO_FATAL_FAILURE(bed.start());
    if (IsSkipped()) {
        return;
    }
    ASSERT_EQ(bed.serverAddress(), kOpenVpnServerAddress) << "the service's list points elsewhere";
    ASSERT_NO_FATAL_FAILURE(writeProfile());

    // 1-5: the first start, the whole path.
    QByteArray output = runProgram(QStringLiteral("first"), bed);
    const int registered = requests("autoreg");
    const int signIns = requests("auth");
    // The walk turned the websites after a connection on through the settings screen.
    EXPECT_TRUE(QSettings(settingsPath(), QSettings::IniFormat)
                    .value(QStringLiteral("ShowWebsitesAfterSuccessfulConnectionKey"))
                    .toBool());
    EXPECT_GE(signIns, 2) << "the walk signs in twice (a wrong password first)";

    // 6: the second start in the same profile, after a whole first walk.
    //    The service's list does not decipher now: the program shows the one it stored.
    if (!HasFailure()) {
        const QJsonArray seen = control("GET", QStringLiteral("/requests")).array();
        control("POST", QStringLiteral("/settings"), R"({"server_list_cipher": "wrong_key"})");
        output += runProgram(QStringLiteral("again"), bed,
                             seen.isEmpty() ? 0 : seen.last().toObject().value(QStringLiteral("seq")).toInt());
        EXPECT_EQ(requests("autoreg"), registered) << "the second start registered the device";
        EXPECT_EQ(requests("auth"), signIns + 1) << "the user signed in once on the second start";
    }

    // R: signed in, servers that restart while connected, over OpenVPN and over IKEv2 (the IKEv2
    //    responder answers from this phase on), and the uplink's address that moves while connected
    //    over OpenVPN, with nothing outside the tunnel meanwhile.
    if (!HasFailure()) {
        control("POST", QStringLiteral("/settings"), R"({"server_list_cipher": "normal"})");
        m_ikev2.setLogin(walker.value(QStringLiteral("radius_login")).toString().toUtf8(),
                         walker.value(QStringLiteral("radius_password")).toString().toUtf8());
        ASSERT_NO_FATAL_FAILURE(m_ikev2.start());
        ASSERT_NO_FATAL_FAILURE(serveRestarts(bed));
        output += runProgram(QLatin1String(walk::kRestartsPhase), bed);
        if (!HasFailure()) {
            ASSERT_NO_FATAL_FAILURE(expectTheWatchSeesWhatGoesOutside(bed));
        }
        m_outside.stop();
    }

    // 7-8: a sign-up after a sign-out, then a new start: still signed in with the new address,
    //      and no explicit sign-out left in the profile.
    if (!HasFailure()) {
        ASSERT_NO_FATAL_FAILURE(signUpAfterASignOutThenStartAgain(bed, output));
    }

    // What the service saw.
    const QJsonArray problems = control("GET", QStringLiteral("/problems")).array();
    EXPECT_TRUE(problems.isEmpty()) << QJsonDocument(problems).toJson().toStdString();

    // No secret in what the program wrote nor in what it printed.
    QList<QByteArray> secrets{kPassword.toUtf8()};
    const QJsonObject state = control("GET", QStringLiteral("/state")).object();
    for (const QJsonValue& a : state.value(QStringLiteral("accounts")).toArray()) {
        secrets.append(a.toObject().value(QStringLiteral("token")).toString().toUtf8());
        secrets.append(a.toObject().value(QStringLiteral("radius_password")).toString().toUtf8());
        if (!a.toObject().value(QStringLiteral("password")).toString().isEmpty()) {
            secrets.append(a.toObject().value(QStringLiteral("password")).toString().toUtf8());
        }
    }
    for (const QString& key : {QStringLiteral("email_codes"), QStringLiteral("sms_codes")}) {
        const QJsonObject codes = state.value(key).toObject();
        for (auto it = codes.begin(); it != codes.end(); ++it) {
            secrets.append(it.value().toString().toUtf8());
        }
    }
    const QStringList files = writtenFiles();
    EXPECT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray content = file.readAll();
        for (const QByteArray& secret : secrets) {
            EXPECT_FALSE(!secret.isEmpty() && content.contains(secret)) << path.toStdString() << " holds a secret";
        }
    }
    for (const QByteArray& secret : secrets) {
        EXPECT_FALSE(!secret.isEmpty() && output.contains(secret)) << "the program printed a secret";
    }
}

} // namespace
} // namespace tanvex::walk
