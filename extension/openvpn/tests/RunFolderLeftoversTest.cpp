// What the sessions of a helper that has ended left in the run folder, when that helper is not yet
// reaped: its process is a zombie, still listed in /proc, so by its id alone it may still run. Its
// files go once the clean-up is told that it ended (its watch is), and stay otherwise.

#include "extension/openvpn/OpenVpnSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace tanvex::extension {
namespace {

bool writeFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("key material\n") > 0;
}

TEST(RunFolderLeftovers, TheFilesOfAHelperThatEndedButIsNotYetReapedGoOnceItsEndIsKnown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        ::_exit(0);
    }
    // Ended, and left unreaped (WNOWAIT): a zombie until the end of the test.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(ended), &info, WEXITED | WNOWAIT), 0);
    struct Reap {
        pid_t pid;
        ~Reap() { ::waitpid(pid, nullptr, 0); }
    } reap{ended};
    ASSERT_TRUE(QFile::exists(QStringLiteral("/proc/%1").arg(ended))) << "a zombie is listed";

    const QStringList files = {QStringLiteral("profile-%1-1.conf").arg(ended),
                               QStringLiteral("management-%1-2.sock").arg(ended)};
    for (const QString& file : files) {
        ASSERT_TRUE(writeFile(dir.filePath(file)));
    }
    removeLeftRunFiles(dir.path());
    for (const QString& file : files) {
        EXPECT_TRUE(QFile::exists(dir.filePath(file))) << file.toStdString() << " of a listed process was removed";
    }
    removeLeftRunFiles(dir.path(), ended);
    for (const QString& file : files) {
        EXPECT_FALSE(QFile::exists(dir.filePath(file))) << file.toStdString() << " of the helper that ended stayed";
    }
}

} // namespace
} // namespace tanvex::extension
