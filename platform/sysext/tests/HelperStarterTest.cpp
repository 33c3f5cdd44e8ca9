// Starting the tunnel helper: through polkit where its unit is installed and pkexec is there (a
// stand-in pkexec here, which writes down what it was asked and answers as told), else the command
// the user runs by hand.
#include "platform/sysext/HelperStarter.h"

#include "common/core/coroutines/TestDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include <gtest/gtest.h>

#include <optional>

namespace tanvex::platform::sysext {
namespace {

using Outcome = HelperStarter::Outcome;

class HelperStarterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("units"))));
    }

    void installUnit()
    {
        QFile unit(folder.filePath(QStringLiteral("units/com.corvane.pyrelle.OpenVPN.service")));
        ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
        unit.write("[Service]\nExecStart=/bin/true\n");
    }

    // A pkexec that writes its arguments down and ends with `exitCode`.
    QString standInPkexec(int exitCode)
    {
        const QString path = folder.filePath(QStringLiteral("pkexec"));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit %2\n")
                         .arg(asked(), QString::number(exitCode))
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    QString asked() const { return folder.filePath(QStringLiteral("asked.txt")); }
    QStringList askedLines() const
    {
        QFile file(asked());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    SystemdHelperStarter::Options options(const QString& pkexec)
    {
        SystemdHelperStarter::Options o;
        o.unitFolders = {folder.filePath(QStringLiteral("missing")), folder.filePath(QStringLiteral("units"))};
        o.pkexec = pkexec;
        o.helper = QStringLiteral("/opt/tanvex build/extension/com.corvane.pyrelle.OpenVPN");
        o.user = QStringLiteral("alice");
        o.root = false;
        return o;
    }

    static Outcome startAndWait(SystemdHelperStarter& starter)
    {
        std::optional<Outcome> outcome;
        starter.start([&](Outcome o) { outcome = o; });
        EXPECT_FALSE(outcome.has_value()) << "the outcome came before start returned";
        EXPECT_TRUE(common::coroutines::processEventsUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome::Failed);
    }

    // A socket that takes connections into its backlog and never accepts them: a helper that was
    // stopped or hangs. Closed with the test.
    QString hungHelperSocket()
    {
        const QString path = folder.filePath(QStringLiteral("hung.sock"));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        EXPECT_LT(std::size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listening, 1), 0);
        return path;
    }
    void TearDown() override
    {
        if (listening >= 0) {
            ::close(listening);
        }
    }

    QTemporaryDir folder;
    int listening = -1;
};

TEST_F(HelperStarterTest, AnInstalledUnitIsStartedThroughPolkit)
{
    installUnit();
    SystemdHelperStarter starter(options(standInPkexec(0)));

    EXPECT_EQ(startAndWait(starter), Outcome::Started);

    EXPECT_EQ(askedLines(), QStringList{QStringLiteral("systemctl start com.corvane.pyrelle.OpenVPN.service")});
    EXPECT_EQ(starter.manualCommand(), QStringLiteral("sudo systemctl start com.corvane.pyrelle.OpenVPN.service"));
}

TEST_F(HelperStarterTest, ARefusedOrFailedStartIsAFailure)
{
    installUnit();
    for (const int exitCode : {126, 127, 1}) {
        SCOPED_TRACE(exitCode);
        SystemdHelperStarter starter(options(standInPkexec(exitCode)));
        EXPECT_EQ(startAndWait(starter), Outcome::Failed);
    }
    EXPECT_EQ(askedLines().size(), 3);
}

TEST_F(HelperStarterTest, WithoutTheUnitTheHelpersOwnCommandIsRunByHand)
{
    SystemdHelperStarter::Options o = options(standInPkexec(0));
    o.socket = [] { return QStringLiteral("/run/user/1000/tanvex helper.sock"); };
    SystemdHelperStarter starter(o);

    EXPECT_EQ(startAndWait(starter), Outcome::ByHand);

    EXPECT_TRUE(askedLines().isEmpty()) << "pkexec was asked without a unit to start";
    EXPECT_EQ(starter.manualCommand(),
              QStringLiteral("sudo '/opt/tanvex build/extension/com.corvane.pyrelle.OpenVPN' --allow-user alice "
                             "--socket '/run/user/1000/tanvex helper.sock'"));
}

TEST_F(HelperStarterTest, WithoutPkexecTheUnitIsStartedByHand)
{
    installUnit();
    SystemdHelperStarter starter(options(folder.filePath(QStringLiteral("no-pkexec"))));

    EXPECT_EQ(startAndWait(starter), Outcome::ByHand);

    EXPECT_EQ(starter.manualCommand(), QStringLiteral("sudo systemctl start com.corvane.pyrelle.OpenVPN.service"));
}

TEST_F(HelperStarterTest, AHelperThatListensWithoutAnsweringIsRestarted)
{
    SystemdHelperStarter::Options o = options(standInPkexec(0));
    o.defaultSocket = hungHelperSocket();
    {
        SystemdHelperStarter byHand(o);
        EXPECT_TRUE(byHand.listens());
        // Also once its backlog is full.
        EXPECT_TRUE(byHand.listens());
        EXPECT_TRUE(byHand.listens());
    }
    installUnit();
    SystemdHelperStarter unit(o);
    EXPECT_EQ(startAndWait(unit), Outcome::Started);
    EXPECT_EQ(askedLines(), QStringList{QStringLiteral("systemctl restart com.corvane.pyrelle.OpenVPN.service")});
    EXPECT_EQ(unit.manualCommand(), QStringLiteral("sudo systemctl restart com.corvane.pyrelle.OpenVPN.service"));
}

// This test's own process listens, as root where the tests run as root: no helper of ours. The
// command stops nothing; the helper it starts takes the socket over.
TEST_F(HelperStarterTest, AListenerThatIsNotOurHelperIsNotStopped)
{
    SystemdHelperStarter::Options o = options(standInPkexec(0));
    o.defaultSocket = hungHelperSocket();
    SystemdHelperStarter byHand(o);
    ASSERT_TRUE(byHand.listens());

    EXPECT_EQ(byHand.manualCommand(),
              QStringLiteral("sudo '/opt/tanvex build/extension/com.corvane.pyrelle.OpenVPN' --allow-user alice"));
}

TEST_F(HelperStarterTest, NoSocketOrAClosedOneIsAHelperThatDoesNotRun)
{
    SystemdHelperStarter::Options o = options(standInPkexec(0));
    EXPECT_FALSE(SystemdHelperStarter(o).listens()) << "no socket given";
    o.defaultSocket = folder.filePath(QStringLiteral("missing.sock"));
    EXPECT_FALSE(SystemdHelperStarter(o).listens());
    o.defaultSocket = hungHelperSocket();
    ::close(std::exchange(listening, -1)); // the file stays, nothing listens
    EXPECT_TRUE(QFileInfo::exists(o.defaultSocket));
    EXPECT_FALSE(SystemdHelperStarter(o).listens());
}

TEST(ShellWordTest, QuotesWhatTheShellWouldReadOtherwise)
{
    EXPECT_EQ(shellWord(QStringLiteral("alice")), QStringLiteral("alice"));
    EXPECT_EQ(shellWord(QStringLiteral("/usr/local/libexec/x.y")), QStringLiteral("/usr/local/libexec/x.y"));
    EXPECT_EQ(shellWord(QStringLiteral("a b")), QStringLiteral("'a b'"));
    EXPECT_EQ(shellWord(QStringLiteral("it's $(rm -rf ~)")), QStringLiteral("'it'\\''s $(rm -rf ~)'"));
    EXPECT_EQ(shellWord(QString()), QStringLiteral("''"));
}

TEST(HelperCommandTest, SudoOnlyForAUserWhoIsNotRootAndTheRestartStopsThatProcessAlone)
{
    const QStringList unit{QStringLiteral("systemctl"), QStringLiteral("start"), QStringLiteral("x.service")};
    EXPECT_EQ(commandFor(unit, false), QStringLiteral("sudo systemctl start x.service"));
    EXPECT_EQ(commandFor(unit, true), QStringLiteral("systemctl start x.service"));

    const RunningHelper helper{4242,
                               {QStringLiteral("/opt/tanvex build/com.corvane.pyrelle.OpenVPN"),
                                QStringLiteral("--allow-user"), QStringLiteral("alice"), QStringLiteral("--vici"),
                                QStringLiteral("/run/bob's charon.vici")}};
    const QString start = QStringLiteral("'/opt/tanvex build/com.corvane.pyrelle.OpenVPN' --allow-user alice "
                                         "--vici '/run/bob'\\''s charon.vici'");
    EXPECT_EQ(restartCommand(helper, false),
              QStringLiteral("grep -qxF com.corvane.pyr /proc/4242/comm && sudo kill -KILL 4242 && sudo ") + start);
    EXPECT_EQ(restartCommand(helper, true),
              QStringLiteral("grep -qxF com.corvane.pyr /proc/4242/comm && kill -KILL 4242 && ") + start);
}

// The restart kills the process by its number only while it bears the helper's name, and starts
// the helper only once it killed it: a command run late, when the number belongs to another
// process, kills nothing and starts no helper beside the one that may run by now. The "helper"
// here is /bin/sh, so the process to kill must be named "sh".
TEST(HelperCommandTest, TheRestartKillsOnlyAProcessThatBearsTheHelpersName)
{
    struct Case {
        const char* name;
        QStringList process;
        bool killed;
    };
    const Case cases[] = {
        {"TheHelper", {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("sleep 60; :")}, true},
        {"AnotherProcess", {QStringLiteral("sleep"), QStringLiteral("60")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcess running;
        running.start(c.process.first(), c.process.mid(1));
        ASSERT_TRUE(running.waitForStarted());
        const QString started = folder.filePath(QStringLiteral("started"));
        const RunningHelper helper{pid_t(running.processId()),
                                   {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                    QStringLiteral("touch ") + shellWord(started)}};

        QProcess terminal;
        terminal.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), restartCommand(helper, true)});
        ASSERT_TRUE(terminal.waitForFinished());

        EXPECT_EQ(terminal.exitCode() == 0, c.killed);
        EXPECT_EQ(running.waitForFinished(c.killed ? 30000 : 0), c.killed);
        EXPECT_EQ(QFileInfo::exists(started), c.killed);
        running.kill();
        running.waitForFinished();
    }
}

TEST(HelperCommandTest, EveryArgumentReachesTheProgramAsItWas)
{
    const QStringList arguments{QStringLiteral("plain"),
                                QString(),
                                QStringLiteral("two words"),
                                QStringLiteral("it's"),
                                QStringLiteral("$(touch x) `touch y` $HOME ~ *"),
                                QStringLiteral("a;b|c&d>e<f"),
                                QStringLiteral("back\\slash \"quoted\""),
                                QStringLiteral("line\nbreak"),
                                QStringLiteral("-n"),
                                QStringLiteral("x=y")};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess shell;
    shell.setWorkingDirectory(folder.path());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 commandFor(QStringList{QStringLiteral("printf"), QStringLiteral("[%s]")} + arguments, true)});
    ASSERT_TRUE(shell.waitForFinished());
    QString expected;
    for (const QString& argument : arguments) {
        expected += u'[' + argument + u']';
    }
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), expected);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList())
        << "the shell ran something of the arguments";
}

} // namespace
} // namespace tanvex::platform::sysext
