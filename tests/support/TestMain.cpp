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

#include <openssl/crypto.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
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

// OpenSSL frees a thread's own state (its error queue) when the thread stops, but the pool's
// threads outlive OpenSSL's clean-up at exit, so that state would be reported as leaked. Hand it
// back on every pool thread now: one task per possible thread, all held until each has started
// (bounded, in case some threads are reserved and not every task can run at once).
//
// waitForDone() then stops the pool's threads, but each one still runs its thread-local clean-up
// (Qt's data of the thread among it) after it has said it finished. A leak check at exit that
// comes first no longer sees that thread and reports its data as leaked: wait until every one of
// them has really ended (bounded as well).
void releaseCryptoStateOfPoolThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int tasks = pool->maxThreadCount();
    std::mutex mutex;
    std::condition_variable allStarted;
    int started = 0;
    std::vector<pid_t> threads;
    for (int i = 0; i < tasks; ++i) {
        pool->start([&] {
            OPENSSL_thread_stop();
            std::unique_lock lock(mutex);
            threads.push_back(gettid());
            ++started;
            allStarted.notify_all();
            allStarted.wait_for(lock, std::chrono::seconds(2), [&] { return started == tasks; });
        });
    }
    pool->waitForDone();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto running = [](pid_t thread) {
        return std::filesystem::exists("/proc/self/task/" + std::to_string(thread));
    };
    while (std::any_of(threads.begin(), threads.end(), running) && std::chrono::steady_clock::now() < until) {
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
    // Let background work that tests left behind finish and hand back what it holds.
    for (int i = 0; i < 3; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
    releaseCryptoStateOfPoolThreads();
    return result;
}
