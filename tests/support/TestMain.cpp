// One main for every test executable: the test environment, a Qt application object on the
// main thread, then GoogleTest.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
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
    // Tests never touch the user's real settings or data folders: the test mode's folders
    // (under the home folder) are under the output folder too.
    qputenv("HOME", QDir(outputDir).filePath(QStringLiteral("home")).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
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
