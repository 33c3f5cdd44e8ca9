// The test main's exit watch: a test process that hangs at its exit fails within its limit and
// prints what its threads were doing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
        EXPECT_TRUE(output.contains(QLatin1String(c.named))) << "what holds the exit is missing:\n"
                                                             << output.toStdString();
    }
}

// A uid that no process has now, nor any user of the machine's: its count of processes (what
// RLIMIT_NPROC limits) is then that of the processes started as it from here alone. A fixed one
// is not: the last run's processes of that uid may not be reaped yet (an orphan waits for the
// machine's first process to reap it), and would be counted. The search starts at a place of this
// process's own, so that two runs at the same time take two.
std::optional<uid_t> aUidWithoutProcesses()
{
    std::set<uid_t> taken;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // A zombie has its line too: it is counted until it is reaped.
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Uid:", 0) == 0) {
                std::istringstream uids(line.substr(4));
                for (uid_t uid = 0; uids >> uid;) {
                    taken.insert(uid); // real, effective, saved and file system uid
                }
                break;
            }
        }
    }
    static constexpr uid_t kFirst = 54321;
    static constexpr uid_t kChoices = 4096;
    for (uid_t i = 0; i < kChoices; ++i) {
        const uid_t uid = kFirst + (uid_t(::getpid()) + i) % kChoices;
        if (taken.count(uid) == 0 && ::getpwuid(uid) == nullptr) {
            return uid;
        }
    }
    return std::nullopt;
}

// Which of `paths` a process of user `uid` (group the same number, no other groups) may open for
// `mode` (access(2)'s: R_OK, X_OK), as a child process of that user finds.
std::vector<bool> reachableBy(uid_t uid, const std::vector<QByteArray>& paths, int mode)
{
    std::vector<bool> reachable(paths.size(), false);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return reachable;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls: one byte for each path, '1' where it can be reached.
        ::close(ends[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
            ::_exit(10);
        }
        for (const QByteArray& path : paths) {
            const char said = ::access(path.constData(), mode) == 0 ? '1' : '0';
            if (::write(ends[1], &said, 1) != 1) {
                ::_exit(11);
            }
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    if (child > 0) {
        char said = 0;
        for (std::size_t i = 0; i < paths.size() && ::read(ends[0], &said, 1) == 1; ++i) {
            reachable[i] = said == '1';
        }
        ::waitpid(child, nullptr, 0);
    }
    ::close(ends[0]);
    return reachable;
}

// The shared libraries this process has loaded (what the program it is loads again when it starts).
QStringList loadedLibraries()
{
    QStringList libraries;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const QString path = QString::fromStdString(line.substr(slash));
        const QString name = QFileInfo(path).fileName();
        if ((name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so."))) &&
            !libraries.contains(path)) {
            libraries << path;
        }
    }
    return libraries;
}

// This test program as another user can start it wherever the build lives (also under a folder
// that other users cannot enter, as a home folder or `mktemp -d` makes): a copy in a folder of a
// temporary place that user can reach, beside the libraries it loads that the user could not
// reach where they are, and the leak check's suppressions. The user has folders of its own there
// for the test main's output and temporary files.
class ProgramForUser {
public:
    explicit ProgramForUser(uid_t uid)
    {
        QStringList places{QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")};
        places.removeDuplicates();
        for (const QString& place : places) {
            auto folder = std::make_unique<QTemporaryDir>(QDir(place).filePath(QStringLiteral("exit-watch-XXXXXX")));
            if (!folder->isValid()) {
                fail(QStringLiteral("no folder can be made there"));
            } else if (prepare(uid, folder->path())) {
                m_folder = std::move(folder);
                return;
            }
            m_whyNot += QStringLiteral("%1: %2; ").arg(place, m_problem);
        }
    }

    [[nodiscard]] bool isValid() const { return m_folder != nullptr; }
    // Why no place would do, for each place tried.
    [[nodiscard]] QString whyNot() const { return m_whyNot; }
    [[nodiscard]] QString program() const { return path(QStringLiteral("program")); }
    // The environment for the copy: this one's, with the copy's folders and libraries.
    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TANVEX_TEST_OUTPUT_DIR"), path(QStringLiteral("own/out")));
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("own/tmp")));
        if (m_libraries) {
            const QString given = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
            environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                               path(QStringLiteral("lib")) + (given.isEmpty() ? QString() : QLatin1Char(':') + given));
        }
        // Later options win: the suppressions are the copy's.
        const QString lsan = environment.value(QStringLiteral("LSAN_OPTIONS"));
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) + QStringLiteral("suppressions=") +
                               path(QStringLiteral("lsan.supp")) + QStringLiteral(":print_suppressions=0"));
        return environment;
    }
    [[nodiscard]] QString workingDirectory() const { return path(QStringLiteral("own")); }

private:
    [[nodiscard]] QString path(const QString& name) const
    {
        return m_folder ? QDir(m_folder->path()).filePath(name) : QString();
    }

    bool fail(const QString& problem)
    {
        m_problem = problem;
        return false;
    }

    bool prepare(uid_t uid, const QString& folder)
    {
        const QDir at(folder);
        const auto copy = [](const QString& from, const QString& to) {
            return QFile::copy(from, to) &&
                   ::chmod(QFile::encodeName(to).constData(), QFileInfo(from).isExecutable() ? 0755 : 0644) == 0;
        };
        const QString suppressions =
            qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/tests/support/lsan.supp");
        if (::chmod(QFile::encodeName(folder).constData(), 0755) != 0 ||
            !copy(QCoreApplication::applicationFilePath(), at.filePath(QStringLiteral("program"))) ||
            !copy(suppressions, at.filePath(QStringLiteral("lsan.supp")))) {
            return fail(QStringLiteral("the program or its suppressions could not be copied there"));
        }
        const QStringList libraries = loadedLibraries();
        std::vector<QByteArray> native;
        for (const QString& library : libraries) {
            native.push_back(QFile::encodeName(library));
        }
        const std::vector<bool> reachable = reachableBy(uid, native, R_OK);
        for (qsizetype i = 0; i < libraries.size(); ++i) {
            if (reachable[std::size_t(i)]) {
                continue;
            }
            if (!m_libraries && !at.mkdir(QStringLiteral("lib"))) {
                return fail(QStringLiteral("no folder for the libraries"));
            }
            m_libraries = true;
            if (!copy(libraries[i], at.filePath(QStringLiteral("lib/")) + QFileInfo(libraries[i]).fileName())) {
                return fail(QStringLiteral("%1 could not be copied there").arg(libraries[i]));
            }
        }
        for (const QString& own : {QStringLiteral("own"), QStringLiteral("own/tmp")}) {
            if (!at.mkdir(own) || ::chown(QFile::encodeName(at.filePath(own)).constData(), uid, uid) != 0) {
                return fail(QStringLiteral("no folder of the user's own"));
            }
        }
        if (!reachableBy(uid, {QFile::encodeName(at.filePath(QStringLiteral("program")))}, X_OK).front()) {
            return fail(QStringLiteral("the user cannot run a program there"));
        }
        return true;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_libraries = false; // some are in lib/
    QString m_problem;
    QString m_whyNot;
};

// A machine that has no thread to spare (here: a user whose processes may have 4 threads in all)
// once made every test process wait for ever at its exit, after its tests had passed: the exit
// started a thread for each the pool could have, a start failed, and the pool waited for the task
// it never ran. The exit starts no thread now: the process ends at once, and passes.
TEST(ExitWatchTest, AProcessEndsAtItsExitWhereNoThreadCanBeStarted)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a user of its own with few threads: needs root";
    }
    // A user no other process runs as, so that its count of threads is that of this run alone.
    const std::optional<uid_t> user = aUidWithoutProcesses();
    ASSERT_TRUE(user) << "every uid tried has processes";
    const ProgramForUser copy(*user);
    if (!copy.isValid()) {
        GTEST_SKIP() << "no place where uid " << *user << " can run this program: " << copy.whyNot().toStdString();
    }
    QProcess exiting;
    exiting.setProcessEnvironment(copy.environment());
    exiting.setWorkingDirectory(copy.workingDirectory());
    exiting.setProcessChannelMode(QProcess::MergedChannels);
    exiting.setChildProcessModifier([uid = *user] {
        const rlimit few{4, 4};
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setrlimit(RLIMIT_NPROC, &few) != 0 ||
            ::setuid(uid) != 0) {
            ::_exit(10);
        }
    });
    exiting.start(copy.program(), {QStringLiteral("--gtest_filter=ExitWatchTest.NothingToDo")});
    ASSERT_TRUE(exiting.waitForStarted()) << exiting.errorString().toStdString();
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
