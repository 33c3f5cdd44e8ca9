// The real program started as a child process, offscreen, in a fresh throw-away profile each
// time (no session bus): the time from spawning it to its first drawn frame, and its memory once
// it has sat idle after that frame; and its memory in a real X11 window (xcb on an Xvfb server of
// its own, Mesa's software GL), as a user's program holds it after sitting idle on the main screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

constexpr double kStartLimitMs = 500.0;
constexpr double kMemoryLimitMb = 120.0;
// In a window: the program's own memory (without the GL driver's) and all of it.
constexpr double kWindowOwnGoalMb = 80.0;
constexpr double kWindowTotalGoalMb = 150.0;
constexpr auto kFirstFrameTimeout = std::chrono::seconds(20);
constexpr auto kIdleTime = std::chrono::seconds(2);
constexpr auto kWindowIdleTime = std::chrono::seconds(30);

// A temporary folder removed with everything in it.
class Profile {
public:
    Profile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tanvex-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~Profile()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The program as a child: stdout discarded, stderr read through a pipe (always drained, so the
// child never blocks on its log). Ended with SIGTERM, then SIGKILL after a bounded wait.
class Program {
public:
    // `display` empty: offscreen; else an X11 window on that display, with the default Qt Quick
    // backend and GL integration.
    explicit Program(const Profile& profile, const std::string& display = {})
    {
        if (profile.path().empty()) {
            m_error = "could not make a temporary profile folder";
            return;
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            m_error = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        m_stderr = fds[0];
        std::vector<std::string> env = environment(profile, display);
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        char path[] = TANVEX_PROGRAM_PATH;
        char* argv[] = {path, nullptr};
        m_started = Clock::now();
        const int spawned = ::posix_spawn(&m_pid, path, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            m_pid = -1;
            m_error = std::string("spawn " TANVEX_PROGRAM_PATH ": ") + std::strerror(spawned);
        }
    }

    ~Program()
    {
        stop();
        if (m_stderr >= 0) {
            ::close(m_stderr);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    [[nodiscard]] const std::string& error() const { return m_error; }

    // Reads stderr until the first-frame line; the wall time since the spawn and the program's
    // own count, or nothing (error() says why).
    struct FirstFrame {
        double wallMs = 0;
        double reportedMs = 0;
    };
    std::optional<FirstFrame> waitForFirstFrame()
    {
        const auto deadline = m_started + kFirstFrameTimeout;
        while (m_error.empty()) {
            if (auto reported = takeFirstFrameLine()) {
                return FirstFrame{std::chrono::duration<double, std::milli>(m_lineSeen - m_started).count(), *reported};
            }
            if (Clock::now() >= deadline) {
                m_error = "no first-frame line within 20 s";
                break;
            }
            readFor(deadline - Clock::now());
        }
        return std::nullopt;
    }

    // Keeps draining stderr for the given real time.
    void idle(Clock::duration time)
    {
        const auto until = Clock::now() + time;
        while (m_error.empty() && Clock::now() < until) {
            readFor(until - Clock::now());
        }
    }

    // A "VmRSS:"-style line of /proc/<pid>/status, in MB (10^6 bytes); nothing if absent.
    [[nodiscard]] std::optional<double> statusMb(std::string_view field) const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
                return std::strtod(line.c_str() + field.size() + 1, nullptr) * 1024.0 / 1e6;
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] pid_t pid() const { return m_pid; }

    // A number field of /proc/<pid>/status as it stands ("Threads"); nothing if absent.
    [[nodiscard]] std::optional<double> statusNumber(std::string_view field) const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
                return std::strtod(line.c_str() + field.size() + 1, nullptr);
            }
        }
        return std::nullopt;
    }

    void stop()
    {
        if (m_pid <= 0) {
            return;
        }
        ::kill(m_pid, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    static std::vector<std::string> environment(const Profile& profile, const std::string& display)
    {
        static constexpr std::string_view replaced[] = {"QT_QPA_PLATFORM=",
                                                        "XDG_CONFIG_HOME=",
                                                        "XDG_DATA_HOME=",
                                                        "XDG_CACHE_HOME=",
                                                        "DISPLAY=",
                                                        "DBUS_SESSION_BUS_ADDRESS=",
                                                        "TANVEX_REPORT_FIRST_FRAME=",
                                                        "QT_QUICK_BACKEND=",
                                                        "QT_XCB_GL_INTEGRATION="};
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            if (std::ranges::none_of(replaced, [&](std::string_view name) { return text.starts_with(name); })) {
                env.emplace_back(text);
            }
        }
        const std::filesystem::path& root = profile.path();
        if (display.empty()) {
            env.emplace_back("QT_QPA_PLATFORM=offscreen");
        } else {
            env.emplace_back("QT_QPA_PLATFORM=xcb");
            env.emplace_back("DISPLAY=" + display);
        }
        env.emplace_back("XDG_CONFIG_HOME=" + (root / "config").string());
        env.emplace_back("XDG_DATA_HOME=" + (root / "data").string());
        env.emplace_back("XDG_CACHE_HOME=" + (root / "cache").string());
        env.emplace_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
        env.emplace_back("TANVEX_REPORT_FIRST_FRAME=1");
        return env;
    }

    // Waits up to `time` for output and appends it; the end of the output is an error.
    void readFor(Clock::duration time)
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
        pollfd fd{m_stderr, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::clamp<long long>(ms, 1, 1000)));
        if (ready <= 0) {
            return;
        }
        char chunk[4096];
        const ssize_t got = ::read(m_stderr, chunk, sizeof chunk);
        if (got > 0) {
            m_output.append(chunk, static_cast<size_t>(got));
            if (m_lineSeen == Clock::time_point{} && m_output.find("first-frame ") != std::string::npos) {
                m_lineSeen = Clock::now();
            }
        } else if (got == 0) {
            m_error = "the program ended: " + m_output.substr(m_output.size() > 2000 ? m_output.size() - 2000 : 0);
        }
    }

    // The number of a complete "first-frame <ms>" line, if one has arrived.
    std::optional<double> takeFirstFrameLine()
    {
        const size_t at = m_output.find("first-frame ");
        if (at == std::string::npos) {
            return std::nullopt;
        }
        const size_t end = m_output.find('\n', at);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        return std::strtod(m_output.c_str() + at + 12, nullptr);
    }

    pid_t m_pid = -1;
    int m_stderr = -1;
    std::string m_output;
    std::string m_error;
    Clock::time_point m_started;
    Clock::time_point m_lineSeen;
};

// Spawn to first frame, wall time seen by this process (the time column, mean of the runs);
// `program_ms` is the program's own count from its process start, `worst_ms` the slowest run,
// `limit_ratio` that run against 500 ms and `under_500ms` 1 when every run was under it.
void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    double worstMs = 0;
    double programMsSum = 0;
    for (auto _ : state) {
        Profile profile;
        Program program(profile);
        const auto frame = program.waitForFirstFrame();
        if (!frame) {
            state.SkipWithError(program.error().c_str());
            return;
        }
        state.SetIterationTime(frame->wallMs / 1000.0);
        worstMs = std::max(worstMs, frame->wallMs);
        programMsSum += frame->reportedMs;
    }
    state.counters["program_ms"] = programMsSum / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worstMs;
    state.counters["limit_ratio"] = worstMs / kStartLimitMs;
    state.counters["under_500ms"] = worstMs < kStartLimitMs ? 1 : 0;
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// Resident memory after the first frame and 2 s of idling: `rss_mb` (VmRSS) and `hwm_mb` (VmHWM,
// the peak so far) in MB of 10^6 bytes, the largest over the runs; `limit_ratio` is the resident
// size against 120 MB and `under_120mb` 1 when it stays below. The time column is meaningless.
void BM_IdleMemory(benchmark::State& state)
{
    double rssMb = 0;
    double hwmMb = 0;
    for (auto _ : state) {
        Profile profile;
        Program program(profile);
        if (!program.waitForFirstFrame()) {
            state.SkipWithError(program.error().c_str());
            return;
        }
        program.idle(kIdleTime);
        const auto rss = program.statusMb("VmRSS");
        const auto hwm = program.statusMb("VmHWM");
        if (!program.error().empty() || !rss || !hwm) {
            state.SkipWithError(program.error().empty() ? "no VmRSS/VmHWM in /proc" : program.error().c_str());
            return;
        }
        rssMb = std::max(rssMb, *rss);
        hwmMb = std::max(hwmMb, *hwm);
    }
    state.counters["rss_mb"] = rssMb;
    state.counters["hwm_mb"] = hwmMb;
    state.counters["limit_ratio"] = rssMb / kMemoryLimitMb;
    state.counters["under_120mb"] = rssMb < kMemoryLimitMb ? 1 : 0;
}
BENCHMARK(BM_IdleMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// An X server of its own (Xvfb on a display number it picks, no TCP), ended with the benchmark.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            m_error = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The display number comes back on descriptor 3.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        char program[] = "/usr/bin/Xvfb";
        char displayFd[] = "-displayfd";
        char three[] = "3";
        char screen[] = "-screen";
        char zero[] = "0";
        char size[] = "1280x1024x24";
        char nolisten[] = "-nolisten";
        char tcp[] = "tcp";
        char* argv[] = {program, displayFd, three, screen, zero, size, nolisten, tcp, nullptr};
        const int spawned = ::posix_spawn(&m_pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            m_pid = -1;
            m_error = std::string("spawn /usr/bin/Xvfb: ") + std::strerror(spawned);
            ::close(fds[0]);
            return;
        }
        std::string number;
        pollfd fd{fds[0], POLLIN, 0};
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
            if (::poll(&fd, 1, 200) > 0) {
                char chunk[32];
                const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
                if (got <= 0) {
                    break;
                }
                number.append(chunk, static_cast<size_t>(got));
            }
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            m_error = "Xvfb did not report its display within 10 s";
            return;
        }
        m_display = ":" + number.substr(0, number.find('\n'));
    }
    ~XServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    [[nodiscard]] const std::string& display() const { return m_display; }
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

// A process's resident memory by /proc/<pid>/smaps, in MB of 10^6 bytes: all of it, what the
// GL driver's files take (Mesa's drivers and gallium, LLVM, GL and EGL dispatch, libdrm), and
// its anonymous memory.
struct Resident {
    double totalMb = 0;
    double driverMb = 0;
    double anonymousMb = 0;
};

bool isDriverFile(std::string_view path)
{
    static constexpr std::string_view parts[] = {"/dri/",     "libLLVM",   "libgallium",   "swrast",     "libGLX",
                                                 "libEGL",    "libGL.so",  "libglapi",     "libdrm",     "libgbm",
                                                 "libvulkan", "libOpenGL", "libxshmfence", "libsensors", "libelf"};
    return std::ranges::any_of(parts, [&](std::string_view p) { return path.find(p) != std::string_view::npos; });
}

std::optional<Resident> residentOf(pid_t pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    if (!smaps) {
        return std::nullopt;
    }
    Resident out;
    std::string line;
    std::string path;
    while (std::getline(smaps, line)) {
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            const size_t slash = line.find('/');
            path = slash == std::string::npos ? std::string() : line.substr(slash);
            continue;
        }
        const auto field = [&](std::string_view name) -> std::optional<double> {
            if (!line.starts_with(name)) {
                return std::nullopt;
            }
            return std::strtod(line.c_str() + name.size(), nullptr) * 1024.0 / 1e6;
        };
        if (auto rss = field("Rss:")) {
            out.totalMb += *rss;
            if (!path.empty() && isDriverFile(path)) {
                out.driverMb += *rss;
            }
        } else if (auto anonymous = field("Anonymous:")) {
            out.anonymousMb += *anonymous;
        }
    }
    return out;
}

// In an X11 window on Mesa's software GL, after the first frame and 30 s idle on the main screen:
// `rss_mb` all resident memory, `driver_mb` the GL driver's files (LLVM, swrast, ...), `own_mb`
// the rest (the program's own), `anon_mb` the anonymous part, `threads`; `own_ratio` is the own
// share against 80 MB, `total_ratio` all of it against 150 MB. The time column is meaningless.
void BM_IdleMemoryInWindow(benchmark::State& state)
{
    XServer server;
    if (!server.error().empty()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    Resident worst;
    double threads = 0;
    for (auto _ : state) {
        Profile profile;
        Program program(profile, server.display());
        if (!program.waitForFirstFrame()) {
            state.SkipWithError(program.error().c_str());
            return;
        }
        program.idle(kWindowIdleTime);
        const auto resident = residentOf(program.pid());
        const auto count = program.statusNumber("Threads");
        if (!program.error().empty() || !resident) {
            state.SkipWithError(program.error().empty() ? "no smaps in /proc" : program.error().c_str());
            return;
        }
        if (resident->totalMb > worst.totalMb) {
            worst = *resident;
        }
        threads = std::max(threads, count.value_or(0));
    }
    const double ownMb = worst.totalMb - worst.driverMb;
    state.counters["rss_mb"] = worst.totalMb;
    state.counters["driver_mb"] = worst.driverMb;
    state.counters["own_mb"] = ownMb;
    state.counters["anon_mb"] = worst.anonymousMb;
    state.counters["threads"] = threads;
    state.counters["own_ratio"] = ownMb / kWindowOwnGoalMb;
    state.counters["total_ratio"] = worst.totalMb / kWindowTotalGoalMb;
}
BENCHMARK(BM_IdleMemoryInWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace bench

BENCHMARK_MAIN();
