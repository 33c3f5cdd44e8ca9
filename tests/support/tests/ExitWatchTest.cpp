// The test main's exit watch: a test process that hangs at its exit fails within its limit and
// prints what its threads were doing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// This very executable, made to hang at its exit (background work that never ends; a handler at the
// exit that never returns), with an exit limit of 2 s: it ends soon after the limit, as a failure,
// with every thread's stack in its output, the one that holds the exit among them.
TEST(ExitWatchTest, AProcessThatHangsAtItsExitFailsFastAndPrintsItsStacks)
{
    for (const char* how : {"pool", "exit"}) {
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
        EXPECT_TRUE(output.contains(QLatin1String("holdTheExitForEver")))
            << "the stack of the thread that holds the exit is missing:\n"
            << output.toStdString();
    }
}

// What the process above runs: nothing but its exit.
TEST(ExitWatchTest, NothingToDo)
{
    SUCCEED();
}

} // namespace
