#include "common/core/tracking/crash/CrashHandler.h"

#include "common/core/utils/AppPaths.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unistd.h>

namespace tanvex::common::tracking {

namespace {

constexpr int kMaxFrames = 128;
constexpr size_t kPathMax = 4096;

// Everything the hooks touch is prepared at installation; the signal path only calls
// async-signal-safe functions on these buffers.
char g_target[kPathMax];
char g_temporary[kPathMax];
char g_folder[kPathMax];
std::terminate_handler g_previousTerminate = nullptr;
std::atomic<bool> g_written{false};
std::once_flag g_installed;

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previousActions[sizeof(kSignals) / sizeof(kSignals[0])];
char g_altStack[64 * 1024];

// Writes all of `data`; false when part of it could not be written (a full disk, the file size
// limit).
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool writeText(int fd, const char* text)
{
    return writeAll(fd, text, std::strlen(text));
}

int openTemporary()
{
    return ::open(g_temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

// Writes the frames of the stack; false when they did not all land. backtrace_symbols_fd says
// nothing of its writes, but one that was cut short (no room, the size limit) leaves no room for
// the byte after it either: one more byte is tried there and taken back.
bool writeFrames(int fd)
{
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    return end >= 0 && ::pwrite(fd, "\n", 1, end) == 1 && ::ftruncate(fd, end) == 0;
}

// Puts the report in place when all of it was written and is on the disk; a report written in
// part is removed, so the next start never sends a cut one as whole (nor an empty one).
void commit(int fd, bool whole)
{
    whole = whole && ::fsync(fd) == 0;
    whole = ::close(fd) == 0 && whole;
    if (!whole || ::rename(g_temporary, g_target) != 0) {
        ::unlink(g_temporary);
        return;
    }
    // The rename on the disk too, or a power loss may take the report back.
    if (const int folder = ::open(g_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

void onFatalSignal(int sig, siginfo_t* info, void* context)
{
    // A terminate that already wrote its trace ends in abort(): keep that trace.
    if (!g_written.exchange(true)) {
        const int fd = openTemporary();
        if (fd >= 0) {
            const bool whole = writeText(fd, "Fatal signal: ") && writeText(fd, signalName(sig)) &&
                               writeText(fd, "\n") && writeFrames(fd);
            commit(fd, whole);
        }
    }
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] != sig) {
            continue;
        }
        const struct sigaction& previous = g_previousActions[i];
        if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
            ::sigaction(sig, &previous, nullptr);
            previous.sa_sigaction(sig, info, context);
            return;
        }
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
            ::sigaction(sig, &previous, nullptr);
            previous.sa_handler(sig);
            return;
        }
    }
    // Back to the default action; returning re-runs the faulting instruction, or raise() for
    // signals sent to the process.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::string typeName(const std::type_info* type)
{
    if (!type) {
        return "unknown exception";
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : type->name();
    std::free(demangled);
    return out;
}

void describe(std::exception_ptr error, std::string& out, int depth)
{
    if (depth > 16) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        out += typeName(&typeid(e)) + ": " + e.what() + "\n";
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e); nested && nested->nested_ptr()) {
            out += "Caused by: ";
            describe(nested->nested_ptr(), out, depth + 1);
        }
    } catch (...) {
        out += typeName(abi::__cxa_current_exception_type()) + "\n";
    }
}

void onTerminate()
{
    if (!g_written.exchange(true)) {
        std::string text;
        if (std::exception_ptr current = std::current_exception()) {
            describe(current, text, 0);
        } else {
            text = "std::terminate called without an active exception\n";
        }
        const int fd = openTemporary();
        if (fd >= 0) {
            commit(fd, writeAll(fd, text.data(), text.size()) && writeFrames(fd));
        }
    }
    if (g_previousTerminate) {
        g_previousTerminate();
    }
    std::abort();
}

void copyPath(char* into, const QByteArray& path)
{
    const size_t n = std::min(size_t(path.size()), kPathMax - 1);
    std::memcpy(into, path.constData(), n);
    into[n] = '\0';
}

} // namespace

QString pendingCrashPath()
{
    return utils::libraryPath() + QStringLiteral("/pending_crash.log");
}

QString stackTraceText(std::exception_ptr error)
{
    if (!error) {
        return {};
    }
    std::string out;
    describe(error, out, 0);
    return QString::fromStdString(out);
}

void installCrashHandler()
{
    installCrashHandler(pendingCrashPath());
}

void installCrashHandler(const QString& path)
{
    std::call_once(g_installed, [&path] {
        // The trace is the user's alone (the file is made 0600 by the handler), and so is its folder.
        (void)utils::makePrivateFolder(QFileInfo(path).absolutePath());
        const QByteArray target = QFile::encodeName(path);
        copyPath(g_target, target);
        // Named as every write's temporary file is, so that the start tells it from anything else.
        QByteArray temporary = target + utils::kTemporaryMark;
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int i = 0; i < utils::kTemporaryRandomLength; ++i) {
            temporary += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        }
        copyPath(g_temporary, temporary);
        copyPath(g_folder, QFile::encodeName(QFileInfo(path).absolutePath()));
        // A report a killed run was writing when it ended: never whole, and never taken for one.
        (void)utils::removeInterruptedWrites(path);

        // Loads the unwinder now: its first use may allocate, which a signal handler must not.
        void* frames[1];
        (void)::backtrace(frames, 1);

        stack_t stack{};
        stack.ss_sp = g_altStack;
        stack.ss_size = sizeof(g_altStack);
        ::sigaltstack(&stack, nullptr);

        struct sigaction action{};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            ::sigaction(kSignals[i], &action, &g_previousActions[i]);
        }
        g_previousTerminate = std::set_terminate(onTerminate);
    });
}

} // namespace tanvex::common::tracking
