// The real program started as a child process, offscreen, in a fresh throw-away profile each
// time (no session bus): the time from spawning it to its first drawn frame, and its memory once
// it has sat idle after that frame.
#include <benchmark/benchmark.h>

#include <algorithm>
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
constexpr auto kFirstFrameTimeout = std::chrono::seconds(20);
constexpr auto kIdleTime = std::chrono::seconds(2);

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
    explicit Program(const Profile& profile)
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
        std::vector<std::string> env = environment(profile);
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
    static std::vector<std::string> environment(const Profile& profile)
    {
        static constexpr std::string_view replaced[] =
            {"QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=",          "XDG_DATA_HOME=",
             "XDG_CACHE_HOME=",  "DBUS_SESSION_BUS_ADDRESS=", "TANVEX_REPORT_FIRST_FRAME="};
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            if (std::ranges::none_of(replaced, [&](std::string_view name) { return text.starts_with(name); })) {
                env.emplace_back(text);
            }
        }
        const std::filesystem::path& root = profile.path();
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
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

} // namespace bench

BENCHMARK_MAIN();
