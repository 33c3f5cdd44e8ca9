// How the helper's ends are provided for, without a tunnel: the options of its watch and its
// reconnection bound, the watch's process (started with its end signal held, ended with the last
// tunnel, started again when it ends while one is in place), the network namespace's tunnel claim
// held meanwhile (only the helper's user's counts), and the service's stop (its kill mode and the
// clean-up it runs after every end).

#include "common/core/coroutines/Clock.h"
#include "extension/HelperOptions.h"
#include "extension/HelperWatch.h"
#include "extension/TunnelClaim.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace tanvex::extension {
namespace {

using tanvex::testing::waitUntil;

// What the parse of `arguments` gives: the watched process, the reconnection bound, the clean-up,
// or the refusal's text.
struct Parsed {
    std::optional<pid_t> cleanUpAfter;
    qint64 reconnectLimitMs = 0;
    bool cleanUp = false;
    QString refusal;
};

Parsed parse(const QStringList& arguments)
{
    const auto o = HelperOptions::parse(arguments);
    if (!o) {
        return {.refusal = o.error().message};
    }
    return {o->cleanUpAfter, o->reconnectLimitMs, o->cleanUp, {}};
}

TEST(HelperOptions, TheWatchTakesAProcessIdAsTheKernelGivesThemAndNoOther)
{
    const QStringList serving{"--allow-user", "0"};
    struct Row {
        const char* value;
        std::optional<pid_t> pid; // none: refused
    };
    const Row rows[] = {
        {"2", 2},
        {"4242", 4242},
        {"2147483647", 2147483647},
        // Cut down to a pid_t these would name another process (4294967297 is 1, 4294971538 is 4242).
        {"4294967297", std::nullopt},
        {"4294971538", std::nullopt},
        {"2147483648", std::nullopt},
        {"1", std::nullopt}, // init: no helper
        {"0", std::nullopt},
        {"-4242", std::nullopt},
        {"42x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const Parsed p = parse(serving + QStringList{"--clean-up-after", QString::fromLatin1(row.value)});
        EXPECT_EQ(p.cleanUpAfter, row.pid);
        if (!row.pid) {
            EXPECT_TRUE(p.refusal.contains(QLatin1String("--clean-up-after takes a process id")))
                << p.refusal.toStdString();
        }
    }
    EXPECT_EQ(parse(serving).cleanUpAfter, std::nullopt) << "a helper that serves is no watch";
}

TEST(HelperOptions, TheReconnectionBoundIsASecondToADay)
{
    const QStringList serving{"--allow-user", "0"};
    struct Row {
        const char* value;
        qint64 ms; // 0: refused
    };
    const Row rows[] = {
        {"1", 1000}, {"120", 120000}, {"86400", 86400000}, {"0", 0}, {"86401", 0},
        {"-20", 0},  {"1.5", 0},      {"20s", 0},          {"", 0},  {"9223372036854775807", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const Parsed p = parse(serving + QStringList{"--reconnect-limit", QString::fromLatin1(row.value)});
        EXPECT_EQ(p.reconnectLimitMs, row.ms);
        if (row.ms == 0) {
            EXPECT_TRUE(p.refusal.contains(QLatin1String("--reconnect-limit takes seconds, 1 to 86400")))
                << p.refusal.toStdString();
        }
    }
    EXPECT_EQ(parse(serving).reconnectLimitMs, 120000) << "the default";
}

TEST(HelperOptions, TheCleanUpAndTheWatchServeNobodyAndNeedNoAllowedUser)
{
    EXPECT_TRUE(parse({"--clean-up"}).cleanUp);
    EXPECT_TRUE(parse({"--clean-up", "--socket", "/tmp/x.sock"}).refusal.isEmpty());
    EXPECT_EQ(parse({"--clean-up-after", "4242"}).cleanUpAfter, 4242);
    EXPECT_TRUE(parse({"--socket", "/tmp/x.sock"}).refusal.contains(QLatin1String("no --allow-user")))
        << "a helper that serves needs someone to serve";
    EXPECT_TRUE(
        parse({"--clean-up", "--clean-up-after", "4242"}).refusal.contains(QLatin1String("exclude each other")));
    EXPECT_FALSE(parse({"--allow-user", "0"}).cleanUp);
}

// The process ids and blocked signals (SigBlk, hexadecimal) of the processes that ran the script
// of `watch`, one line each.
QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A watch whose program is a shell script: it notes its process id and blocked signals in `log`
// ($0), and then runs `then`.
HelperWatch scriptWatch(const QString& log, const QString& then)
{
    return HelperWatch(QStringLiteral("/bin/sh"),
                       {"-c", QStringLiteral("echo $$ $(grep SigBlk /proc/$$/status) >> \"$0\"; %1").arg(then), log});
}

bool alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

TEST(HelperWatch, RunsWhileATunnelOfEitherKindIsInPlaceWithItsEndSignalHeldUntilItCanTakeIt)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("watch.log"));
    HelperWatch watch = scriptWatch(log, QStringLiteral("exec sleep 60"));
    EXPECT_EQ(watch.processId(), 0);
    watch.setInPlace(HelperWatch::Tunnel::Ikev2, true);
    ASSERT_TRUE(testing::soon([&] { return linesOf(log).size() == 1; }));
    const qint64 pid = watch.processId();
    ASSERT_NE(pid, 0);
    const QStringList noted = linesOf(log).first().split(u' ');
    ASSERT_EQ(noted.size(), 3) << linesOf(log).join('\n').toStdString();
    EXPECT_EQ(noted[0].toLongLong(), pid);
    EXPECT_NE(noted[2].toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1)), 0U)
        << "the watch starts with SIGTERM open: one that comes while it loads ends it before it can clean up";

    // The other kind's tunnel comes and the first one's goes: the same watch goes on.
    watch.setInPlace(HelperWatch::Tunnel::OpenVpn, true);
    watch.setInPlace(HelperWatch::Tunnel::Ikev2, false);
    EXPECT_EQ(watch.processId(), pid);
    EXPECT_TRUE(alive(pid));
    // The last tunnel gone (the IKEv2 connection released, openvpn ended): the watch is ended.
    watch.setInPlace(HelperWatch::Tunnel::OpenVpn, false);
    EXPECT_EQ(watch.processId(), 0);
    EXPECT_FALSE(alive(pid)) << "a watch outlived the helper's last tunnel";
    EXPECT_EQ(linesOf(log).size(), 1);
}

TEST(HelperWatch, AWatchThatEndsWhileATunnelIsInPlaceIsStartedAgainASecondLaterWhenItEndedAtOnce)
{
    common::coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("watch.log"));
    HelperWatch watch = scriptWatch(log, QStringLiteral("exit 0"));
    watch.setInPlace(HelperWatch::Tunnel::OpenVpn, true);
    ASSERT_TRUE(waitUntil([&] { return watch.processId() == 0; }));
    ASSERT_EQ(linesOf(log).size(), 1);
    clock->advanceBy(999);
    EXPECT_EQ(watch.processId(), 0) << "started again over and over";
    clock->advanceBy(1);
    EXPECT_NE(watch.processId(), 0) << "a watch that ended is not started again";
    ASSERT_TRUE(waitUntil([&] { return watch.processId() == 0; }));
    EXPECT_EQ(linesOf(log).size(), 2);
    // No tunnel in place: no watch, also not one that was due.
    watch.setInPlace(HelperWatch::Tunnel::OpenVpn, false);
    clock->advanceBy(5000);
    EXPECT_EQ(watch.processId(), 0);
    EXPECT_EQ(linesOf(log).size(), 2);
}

// Whether tunnelHolders() finds `pid` among the holders of this network namespace's tunnel claims.
bool holdsATunnel(qint64 pid, std::optional<pid_t> except = std::nullopt)
{
    const auto holders = tunnelHolders(except);
    EXPECT_TRUE(holders) << holders.error().message.toStdString();
    return holders && holders->contains(pid);
}

// The helper holds its network namespace's tunnel claim while a tunnel of either kind is in place,
// as its watch runs, and lets go of it with the last one: a clean-up, whichever socket it is given,
// finds it, but not when it cleans up after this very helper.
TEST(TunnelClaim, AHelperHoldsItWhileATunnelOfEitherKindIsInPlace)
{
    QTemporaryDir dir;
    HelperWatch watch = scriptWatch(dir.filePath(QStringLiteral("watch.log")), QStringLiteral("exec sleep 60"));
    const qint64 self = QCoreApplication::applicationPid();
    EXPECT_FALSE(holdsATunnel(self)) << "a claim without a tunnel";
    watch.setInPlace(HelperWatch::Tunnel::Ikev2, true);
    EXPECT_TRUE(holdsATunnel(self));
    watch.setInPlace(HelperWatch::Tunnel::OpenVpn, true);
    watch.setInPlace(HelperWatch::Tunnel::Ikev2, false);
    EXPECT_TRUE(holdsATunnel(self)) << "an OpenVPN tunnel is in place";
    EXPECT_FALSE(holdsATunnel(self, pid_t(self))) << "the helper a watch cleans up after holds nothing any more";
    watch.setInPlace(HelperWatch::Tunnel::OpenVpn, false);
    EXPECT_FALSE(holdsATunnel(self)) << "the claim outlived the last tunnel";
}

// Any process may make a socket of a claim's name (abstract names have no owner or mode): only one
// that a process of the helper's own user listens at counts, or another user could keep every
// clean-up from taking out what a killed helper left.
TEST(TunnelClaim, OnlyAClaimOfTheHelpersUserCounts)
{
    // Listens at the abstract name argv[2] as the user argv[1] ("-": this one), until its input ends.
    const QString claimer = QStringLiteral("import os, socket, sys\n"
                                           "if sys.argv[1] != '-':\n"
                                           "    os.setgid(int(sys.argv[1])); os.setuid(int(sys.argv[1]))\n"
                                           "s = socket.socket(socket.AF_UNIX)\n"
                                           "s.bind(b'\\0' + sys.argv[2].encode())\n"
                                           "s.listen()\n"
                                           "print('ready', flush=True)\n"
                                           "sys.stdin.read()\n");
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        QString user;
        bool counts;
    };
    const Case cases[] = {{"the helper's user", QStringLiteral("-"), true},
                          {"another user", QStringLiteral("65534"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.counts && !root) {
            continue; // becoming another user takes root
        }
        QProcess claim;
        claim.start(QStringLiteral(TANVEX_PYTHON_PATH),
                    {"-c", claimer, c.user,
                     QString::fromLatin1(kTunnelClaimName) +
                         QStringLiteral("test-%1-%2").arg(::getpid()).arg(c.counts)});
        ASSERT_TRUE(claim.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return claim.canReadLine() || claim.state() == QProcess::NotRunning; }));
        ASSERT_EQ(claim.readLine().trimmed(), "ready") << claim.readAllStandardError().toStdString();
        EXPECT_EQ(holdsATunnel(claim.processId()), c.counts);
        claim.closeWriteChannel();
        ASSERT_TRUE(claim.waitForFinished());
    }
}

// The service's unit, as systemd reads its lines (comments and blank lines left out).
QMap<QString, QStringList> unitLines()
{
    QFile f(QStringLiteral(TANVEX_HELPER_UNIT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << TANVEX_HELPER_UNIT;
    QMap<QString, QStringList> lines;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') || line.startsWith(u'[')) {
            continue;
        }
        lines[line.section(u'=', 0, 0)].append(line.section(u'=', 1));
    }
    return lines;
}

// A stop sends SIGTERM to the helper alone (its watch stays to do its work), and after every end the
// helper's clean-up runs alone, with the options the helper ran with: the command, run as the unit
// runs it, gives the helper's program the unit's options and --clean-up.
TEST(HelperService, AStopLeavesTheWatchAloneAndEveryEndRunsTheHelpersCleanUp)
{
    const auto lines = unitLines();
    EXPECT_EQ(lines.value(QStringLiteral("KillMode")), QStringList{QStringLiteral("mixed")});
    ASSERT_EQ(lines.value(QStringLiteral("ExecStart")).size(), 1);
    ASSERT_EQ(lines.value(QStringLiteral("ExecStopPost")).size(), 1);

    QTemporaryDir dir;
    const QString helper = dir.filePath(QStringLiteral("helper"));
    ASSERT_TRUE(testing::writeFile(helper, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\n"));
    ASSERT_TRUE(QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // What the command gives the helper's program, run as systemd runs it (its words as a shell
    // reads them here: the unit's commands quote as a shell does) with the unit's environment.
    const auto argumentsOf = [&](const QString& command) {
        QProcess sh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HELPER"), helper);
        environment.insert(QStringLiteral("ALLOW"), QStringLiteral("1000 or so"));
        sh.setProcessEnvironment(environment);
        sh.start(QStringLiteral("/bin/sh"), {"-c", command});
        EXPECT_TRUE(sh.waitForFinished(tanvex::testing::kRealTimeLimitMs));
        EXPECT_EQ(sh.exitCode(), 0);
        return QString::fromUtf8(sh.readAllStandardOutput());
    };
    const QString served = argumentsOf(lines.value(QStringLiteral("ExecStart")).first());
    EXPECT_EQ(served, QStringLiteral("[--allow-user][1000 or so]"));
    QString cleanUp = lines.value(QStringLiteral("ExecStopPost")).first();
    EXPECT_FALSE(cleanUp.startsWith(u'-')) << "a clean-up that fails is told";
    EXPECT_EQ(argumentsOf(cleanUp), served + QStringLiteral("[--clean-up]"));

    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty()) {
        GTEST_SKIP() << "no systemd-analyze to verify the unit with";
    }
    const auto verified = testing::run(analyze, {"verify", QStringLiteral(TANVEX_HELPER_UNIT)});
    EXPECT_EQ(verified.code, 0) << verified.output.toStdString();
    EXPECT_FALSE(verified.output.contains(QLatin1String("com.corvane.pyrelle.OpenVPN.service")))
        << verified.output.toStdString();
}

} // namespace
} // namespace tanvex::extension
