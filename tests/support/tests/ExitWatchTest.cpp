// The test main's exit watch: a test process that hangs at its exit fails within its limit and
// prints what its threads were doing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// This very executable, made to hang at its exit (background work that never ends; a handler at the
// exit that never returns; the same while another process traces it, as the leak check's tracer
// does), with an exit limit of 2 s: it ends soon after the limit, as a failure, with every thread's
// stack in its output, the one that holds the exit among them, or, where it is traced and no
// debugger can attach, its tracer's threads.
TEST(ExitWatchTest, AProcessThatHangsAtItsExitFailsFastAndPrintsItsStacks)
{
    struct Case {
        const char* how;
        const char* named; // what names the cause in the output
    };
    for (const Case& c : {Case{"pool", "holdTheExitForEver"}, Case{"exit", "holdTheExitForEver"},
                          Case{"traced", "is traced by process"}}) {
        const char* how = c.how;
        SCOPED_TRACE(how);
        QProcess hanging;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TANVEX_TEST_HANG_AT_EXIT"), QLatin1String(how));
        environment.insert(QStringLiteral("TANVEX_TEST_EXIT_LIMIT_S"), QStringLiteral("2"));
        hanging.setProcessEnvironment(environment);
        hanging.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer took;
        took.start();
        hanging.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=ExitWatchTest.NothingToDo")});
        ASSERT_TRUE(hanging.waitForStarted());
        // Generous for a loaded machine: what it must beat is ctest's time-out of minutes.
        const bool ended = hanging.waitForFinished(150000);
        if (!ended) {
            hanging.kill();
            hanging.waitForFinished();
        }
        const QString output = QString::fromLocal8Bit(hanging.readAll());
        ASSERT_TRUE(ended) << "the hanging process did not end:\n" << output.toStdString();
        EXPECT_LT(took.elapsed(), 150000);
        EXPECT_TRUE(hanging.exitStatus() == QProcess::CrashExit || hanging.exitCode() != 0)
            << "a process that hung at its exit passed";
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test."))) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("did not end within 2 s after its tests"))) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("waiting in "))) << "no thread's state:\n" << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String(c.named)))
            << "what holds the exit is missing:\n"
            << output.toStdString();
    }
}

// A machine that has no thread to spare (here: a user whose processes may have 4 threads in all)
// once made every test process wait for ever at its exit, after its tests had passed: the exit
// started a thread for each the pool could have, a start failed, and the pool waited for the task
// it never ran. The exit starts no thread now: the process ends at once, and passes.
TEST(ExitWatchTest, AProcessEndsAtItsExitWhereNoThreadCanBeStarted)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a user of its own with few threads: needs root";
    }
    // A user no other process runs as, so that its count of threads is this process's alone.
    static constexpr uid_t kUser = 54321;
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(output.path()).constData(), 0777), 0);
    QProcess exiting;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TANVEX_TEST_OUTPUT_DIR"), output.filePath(QStringLiteral("out")));
    exiting.setProcessEnvironment(environment);
    exiting.setProcessChannelMode(QProcess::MergedChannels);
    exiting.setChildProcessModifier([] {
        const rlimit few{4, 4};
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setrlimit(RLIMIT_NPROC, &few) != 0 ||
            ::setuid(kUser) != 0) {
            ::_exit(10);
        }
    });
    exiting.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=ExitWatchTest.NothingToDo")});
    ASSERT_TRUE(exiting.waitForStarted());
    const bool ended = exiting.waitForFinished(150000);
    if (!ended) {
        exiting.kill();
        exiting.waitForFinished();
    }
    const QString said = QString::fromLocal8Bit(exiting.readAll());
    ASSERT_TRUE(ended) << "the process did not end:\n" << said.toStdString();
    EXPECT_EQ(exiting.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(exiting.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("[  PASSED  ] 1 test."))) << said.toStdString();
}

// What the process above runs: nothing but its exit.
TEST(ExitWatchTest, NothingToDo)
{
    SUCCEED();
}

} // namespace
