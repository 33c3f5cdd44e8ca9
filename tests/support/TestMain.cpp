// One main for every test executable: the test environment, a Qt application object on the
// main thread, then GoogleTest.
#include "tests/support/RefusedPort.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#ifdef TANVEX_TEST_GUI
#include <QGuiApplication>
#endif

// Sanitizer options live here so that every way of starting a test (ctest, by hand, a debugger)
// gets the same ones.
extern "C" const char* __asan_default_options() // NOLINT(bugprone-reserved-identifier): the sanitizer's hook
{
    return "detect_leaks=1:detect_stack_use_after_return=0:external_symbolizer_path=/usr/bin/llvm-symbolizer";
}
extern "C" const char* __lsan_default_options() // NOLINT(bugprone-reserved-identifier): the sanitizer's hook
{
    return "suppressions=" TANVEX_TEST_SOURCE_DIR "/tests/support/lsan.supp:print_suppressions=0";
}
extern "C" const char* __ubsan_default_options() // NOLINT(bugprone-reserved-identifier): the sanitizer's hook
{
    return "print_stacktrace=1:halt_on_error=1";
}

namespace {
void setDefault(const char* name, const char* value)
{
    if (qEnvironmentVariableIsEmpty(name)) {
        qputenv(name, value);
    }
}

void set(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}

// Nothing a test does reads or changes the machine's or the user's state, and no two test
// processes share a file: each process has folders of its own for the user's folders (HOME and
// the XDG folders; the programs a test starts inherit them), a tunnel helper's socket where
// nothing listens, and neither a session nor a system bus. A test that needs one of these sets up
// its own (a helper socket in its own folder, a private dbus-daemon) and hands it on itself.
// `home` is under the output folder (what the test mode's standard folders hold stays under the
// build folder); `runtime` is a short path for sockets.
bool isolateFromTheMachine(const QString& home, const QString& runtime)
{
    const QDir root(home);
    for (const auto& [name, folder] :
         {std::pair{"XDG_CONFIG_HOME", ".config"}, std::pair{"XDG_DATA_HOME", ".local/share"},
          std::pair{"XDG_CACHE_HOME", ".cache"}, std::pair{"XDG_STATE_HOME", ".local/state"}}) {
        const QString path = root.filePath(QLatin1String(folder));
        if (!QDir().mkpath(path)) {
            return false;
        }
        set(name, path);
    }
    set("HOME", home);
    if (!QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        return false;
    }
    set("XDG_RUNTIME_DIR", runtime);
    set("TANVEX_HELPER_SOCKET", QDir(runtime).filePath(QStringLiteral("no-helper/tunnel.sock")));
    set("DBUS_SESSION_BUS_ADDRESS",
        QStringLiteral("unix:path=") + QDir(runtime).filePath(QStringLiteral("no-session-bus")));
    set("DBUS_SYSTEM_BUS_ADDRESS",
        QStringLiteral("unix:path=") + QDir(runtime).filePath(QStringLiteral("no-system-bus")));
    return true;
}

// No test reaches a host by its name: that would ask the machine's resolvers and go out to the
// network (a test's own servers and the tunnel test beds are reached by their addresses). Every
// connection Qt makes in this process to a named host other than localhost goes to a "proxy" on a
// port where nothing listens (RefusedPort): it is refused at once, before anything leaves the
// process.
class NoNamedHosts final : public QNetworkProxyFactory {
public:
    explicit NoNamedHosts(quint16 refusingPort)
        : m_refuse(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), refusingPort)
    {
    }
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const QString host = query.peerHostName();
        if (host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress().setAddress(host)) {
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        }
        return {m_refuse};
    }

private:
    QNetworkProxy m_refuse;
};

// No test process waits at its exit for ever: once its tests have run, a watch process (forked now,
// while it is the only thread that forks) gives the rest of the exit (the waits below, the
// application object's end, the destructors of statics, the leak check) a limit. A process that has
// not ended by then has every thread's state and stack printed (the kernel's view, then gdb's, where
// gdb can attach), and is killed: the test fails at once and names what it waited for, instead of
// running into ctest's time-out. A wait below that ends without what it waited for does the same at
// once.
class ExitWatch {
public:
    // The limit in seconds: TANVEX_TEST_EXIT_LIMIT_S, else kDefaultLimitS.
    static constexpr int kDefaultLimitS = 20;

    ExitWatch()
    {
        bool given = false;
        const int limit = qEnvironmentVariableIntValue("TANVEX_TEST_EXIT_LIMIT_S", &given);
        const int seconds = given && limit > 0 ? limit : kDefaultLimitS;
        // Ready before the fork: the watch calls nothing but system calls, then the shell.
        const std::string pid = std::to_string(::getpid());
        const std::string limitText = std::to_string(seconds);
        const std::vector<std::string> words{"/bin/sh", "-c", kReport, "exit-watch", pid, limitText};
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            std::fprintf(stderr, "test main: no pipe for the exit watch: the exit is not watched\n");
            return;
        }
        // gdb attaches from the watch, which is no ancestor of ours.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        std::vector<char*> argv;
        for (const std::string& word : words) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            std::fprintf(stderr, "test main: cannot fork the exit watch: the exit is not watched\n");
            return;
        }
        if (child == 0) {
            // Only async-signal-safe calls. The write end closes when this process's parent ends (the
            // programs it starts do not inherit it): the end of the watch. A byte on it: look now.
            ::close(ends[1]);
            ::close_range(3, ends[0] > 3 ? unsigned(ends[0] - 1) : 2U, 0);
            ::close_range(unsigned(ends[0]) + 1, ~0U, 0);
            pollfd ended{ends[0], POLLIN, 0};
            int polled = 0;
            while ((polled = ::poll(&ended, 1, seconds * 1000)) < 0 && errno == EINTR) {
            }
            char byte = 0;
            const bool toldToLook = polled == 1 && (ended.revents & POLLIN) != 0 && ::read(ends[0], &byte, 1) == 1;
            if ((polled == 1 && !toldToLook) || ::getppid() != parent) {
                ::_exit(0); // it has ended
            }
            // The report runs in a process of its own; this one ends the test process however the
            // report fares (a machine short of processes may not even start it).
            const pid_t report = ::fork();
            if (report == 0) {
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            if (report < 0) {
                static constexpr char kNoReport[] = "test main: the exit watch cannot start its report\n";
                [[maybe_unused]] const auto said = ::write(2, kNoReport, sizeof kNoReport - 1);
            }
            for (int i = 0; report > 0 && i < 1500 && ::waitpid(report, nullptr, WNOHANG) == 0; ++i) {
                const timespec tenth{0, 100000000};
                ::nanosleep(&tenth, nullptr);
            }
            ::kill(parent, SIGKILL);
            ::_exit(0);
        }
        ::close(ends[0]);
        m_fd = ends[1];
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    }
    ExitWatch(const ExitWatch&) = delete;
    ExitWatch& operator=(const ExitWatch&) = delete;

    // The time left of the limit (at least a moment: a wait with it is bounded, never for ever).
    [[nodiscard]] qint64 remainingMs() const
    {
        using namespace std::chrono;
        return std::max<qint64>(1, duration_cast<milliseconds>(m_deadline - steady_clock::now()).count());
    }

    // Something the exit waits for did not come: the watch reports now and ends this process.
    [[noreturn]] void reportNow(const char* what) const
    {
        std::fprintf(stderr, "test main: %s\n", what);
        std::fflush(stderr);
        if (m_fd >= 0) {
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write(m_fd, &byte, 1);
            // The watch prints the stacks and ends this process; should it not (it could not start
            // the shell), this process ends by itself a while later.
            for (int i = 0; i < 2000; ++i) {
                ::usleep(100000);
            }
        }
        std::_Exit(1);
    }

private:
    // Prints what each thread of process $1 does. The kernel's view needs no tracer (the leak check
    // at exit may trace the process itself); gdb's needs one. A process that another traces (the leak
    // check's own tracer, a process that shares its memory, where the exit is in the leak check) has
    // that tracer's threads printed too, as gdb cannot attach then.
    static constexpr const char* kReport =
        "threads() { for t in /proc/$1/task/*; do "
        "echo \"thread ${t##*/} ($(cat $t/comm 2>/dev/null)) $(grep -s ^State: $t/status | tr -s \" \t\" \" \"), "
        "waiting in $(cat $t/wchan 2>/dev/null)\" >&2; "
        "sed 's/^/    kernel: /' $t/stack 2>/dev/null >&2; done; }; "
        "echo \"test main: process $1 did not end within $2 s after its tests (or stopped waiting at its exit); "
        "its threads:\" >&2; "
        "threads $1; "
        "tracer=$(grep -s ^TracerPid: /proc/$1/status | tr -dc 0-9); "
        "if [ -n \"$tracer\" ] && [ \"$tracer\" != 0 ]; then "
        "echo \"test main: process $1 is traced by process $tracer ($(cat /proc/$tracer/comm 2>/dev/null)); "
        "its threads:\" >&2; threads $tracer; fi; "
        "if command -v gdb >/dev/null; then timeout 120 gdb -batch -nx -p $1 -ex 'info threads' "
        "-ex 'thread apply all bt' >&2 2>&1 </dev/null; else echo 'test main: no gdb for the stacks' >&2; fi";

    int m_fd = -1;
    std::chrono::steady_clock::time_point m_deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kDefaultLimitS);
};

// For the exit watch's own test: background work that never ends, so that the exit waits for it.
[[gnu::noinline]] void holdTheExitForEver()
{
    static std::mutex never;
    static std::condition_variable comes;
    std::unique_lock lock(never);
    comes.wait(lock, [] { return false; });
}

// How: "pool", background work the exit waits for; "exit", a handler at the exit itself that never
// returns (what runs after main, where nothing but the watch's limit ends the wait); "traced", the
// same while another process traces this one.
void holdTheExit(const QByteArray& how)
{
    if (how == "traced") {
        // As the leak check at exit does: another process traces this one while its exit waits.
        std::atexit([] {
            const pid_t traced = ::getpid();
            if (::fork() == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
                if (::getppid() == traced && ::ptrace(PTRACE_SEIZE, traced, nullptr, nullptr) == 0) {
                    ::pause();
                }
                ::_exit(0);
            }
            holdTheExitForEver();
        });
    } else if (how == "exit") {
        std::atexit(holdTheExitForEver);
    } else {
        QThreadPool::globalInstance()->start(holdTheExitForEver);
    }
}

// Whether a thread of the pool is there (Qt names them so), also one that has said it finished and
// still runs its thread-local clean-up.
bool poolThreadsRemain()
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "Thread (pooled)") {
            return true;
        }
    }
    return false;
}

// The pool's threads end before main returns. OpenSSL frees a thread's own state (its error queue)
// when the thread ends, and Qt its data of the thread, in the thread's thread-local clean-up, which
// runs after the thread has said it finished: a thread that outlived OpenSSL's clean-up at exit, or
// that the leak check at exit no longer sees while that clean-up runs, would have its state
// reported as leaked. So: waitForDone() ends them, and then they are waited for until each has
// really ended (bounded). No thread is started for it: on a machine that has no thread to spare,
// a start fails, and the pool would wait for ever for the task it never ran.
void endPoolThreads(const ExitWatch& watch)
{
    if (!QThreadPool::globalInstance()->waitForDone(int(watch.remainingMs()))) {
        watch.reportNow("background work that the tests left did not end");
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (poolThreadsRemain() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
} // namespace

int main(int argc, char** argv)
{
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("QT_QUICK_BACKEND", "software");
    setDefault("TANVEX_SOURCE_DIR", TANVEX_TEST_SOURCE_DIR);
    setDefault("TANVEX_BINARY_DIR", TANVEX_TEST_BINARY_DIR);
    setDefault("TANVEX_PYTHON", TANVEX_TEST_PYTHON_PATH);
    // What tests write goes under the build folder, one folder per executable, and they run
    // there too: a relative path never lands in the source tree or wherever the test was started.
    const QString output =
        QStringLiteral(TANVEX_TEST_BINARY_DIR "/test-output/") + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    setDefault("TANVEX_TEST_OUTPUT_DIR", output.toLocal8Bit().constData());
    const QString outputDir = qEnvironmentVariable("TANVEX_TEST_OUTPUT_DIR");
    if (!QDir().mkpath(outputDir) || !QDir::setCurrent(outputDir)) {
        std::fprintf(stderr, "test main: cannot use the output folder %s\n", qPrintable(outputDir));
        return 1;
    }
    // Removed when the process ends (after everything that writes there at exit).
    static QTemporaryDir home(QDir(outputDir).filePath(QStringLiteral("home-XXXXXX")));
    static QTemporaryDir runtime;
    if (!home.isValid() || !runtime.isValid() || !isolateFromTheMachine(home.path(), runtime.path())) {
        std::fprintf(stderr, "test main: cannot make the folders of the test process\n");
        return 1;
    }
    QStandardPaths::setTestModeEnabled(true);
    static const tanvex::tests::RefusedPort refused;
    if (refused.port() == 0) {
        std::fprintf(stderr, "test main: cannot hold a port of the loopback interface\n");
        return 1;
    }
    QNetworkProxyFactory::setApplicationProxyFactory(new NoNamedHosts(refused.port()));
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TANVEX_TEST_GUI
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("TanvexTests"));
    QCoreApplication::setApplicationName(QStringLiteral("TanvexTests"));
    const int result = RUN_ALL_TESTS();
    // From here on, the exit is watched (see ExitWatch); it lives as long as the process.
    static const ExitWatch watch;
    if (qEnvironmentVariableIsSet("TANVEX_TEST_HANG_AT_EXIT")) {
        holdTheExit(qgetenv("TANVEX_TEST_HANG_AT_EXIT")); // the exit watch's own test
    }
    // Let background work that tests left behind finish and hand back what it holds.
    for (int i = 0; i < 3; ++i) {
        if (!QThreadPool::globalInstance()->waitForDone(int(watch.remainingMs()))) {
            watch.reportNow("background work that the tests left did not end");
        }
        QCoreApplication::processEvents();
    }
    endPoolThreads(watch);
    return result;
}
